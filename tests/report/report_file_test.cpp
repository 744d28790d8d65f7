// The file the Report button leaves on the disk, on every build that has a disk: the PDF where
// the build writes PDFs, else (Windows) a PNG of the pages, in the player's Reports folder,
// with the dialog's Open handing its address to the desktop. Built for Linux and for Windows.
#include <gtest/gtest.h>

#include <string>

#include "engine/label.h"
#include "history/history_recorder.h"
#include "platform/app_paths.h"
#include "platform/files.h"
#include "report/pdf_writer.h"
#include "scene/report_dialog.h"
#include "tests/drill/drill_fixture.h"

namespace numerate::testing {
namespace {

TEST(ReportFileUrl, EscapesWhatAnAddressCannotHoldAndKeepsAWindowsDrive) {
    const struct {
        const char* path;
        const char* url;
    } cases[] = {
        {"/home/ana/.local/share/numerate/Reports/numerate-report-2026-12-24.pdf",
         "file:///home/ana/.local/share/numerate/Reports/numerate-report-2026-12-24.pdf"},
        {"/home/Zoë/My Reports/r#1.pdf", "file:///home/Zo%C3%AB/My%20Reports/r%231.pdf"},
        {"C:\\Users\\Zoë\\AppData\\Roaming\\numerate\\players\\p1/Reports/r.png",
         "file:///C:/Users/Zo%C3%AB/AppData/Roaming/numerate/players/p1/Reports/r.png"},
        {"d:/data/r.png", "file:///d:/data/r.png"},
        // A colon anywhere else is escaped; a backslash outside a drive path too.
        {"/tmp/a:b\\c.pdf", "file:///tmp/a%3Ab%5Cc.pdf"},
    };
    for (const auto& c : cases) EXPECT_EQ(scene::FileUrl(c.path), c.url) << c.path;
}

class ReportFile : public DrillFixture {};

TEST_F(ReportFile, TheButtonWritesWhatThisBuildCanAndOffersToOpenIt) {
    Open(core::View::Progress);
    Click("Canvas/Views/Progress/Report");
    Frames(2);
    const std::string path = Get<scene::ReportWriter>("Canvas/Views/Progress").lastPath();
    const std::string extension = report::CanWritePdf() ? ".pdf" : ".png";
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.rfind(platform::PlayerDataPath() + "/Reports/numerate-report-", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), extension);
    const auto bytes = platform::ReadFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->substr(0, 4), report::CanWritePdf() ? "%PDF" : "\x89PNG");
    EXPECT_EQ(Get<platform::TextLabel>("Canvas/Overlays/ReportDialog/Card/Where").text(), path);
    ASSERT_TRUE(Object("Canvas/Overlays/ReportDialog/Card/Open").activeSelf());
    Click("Canvas/Overlays/ReportDialog/Card/Open");
    ASSERT_FALSE(backend.openedUrls.empty());
    EXPECT_EQ(backend.openedUrls.back(), scene::FileUrl(path));
}

}  // namespace
}  // namespace numerate::testing
