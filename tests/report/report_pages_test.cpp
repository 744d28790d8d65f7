// The Report button of the Progress view on the real scene: the pages it writes, drawn by
// poppler's pdftoppm, hold each practised operation's map with the colours and outlines of
// the game's own frame of that map; the dialog names the file and opens it; a report that
// cannot be written says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/image.h"
#include "engine/label.h"
#include "engine/time.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "history/reports.h"
#include "i18n/language.h"
#include "platform/app_paths.h"
#include "platform/players.h"
#include "report/report_data.h"
#include "report/report_download.h"
#include "report/report_layout.h"
#include "report/report_text.h"
#include "scene/report_dialog.h"
#include "scene/theme.h"
#include "tests/drill/drill_fixture.h"
#include "tests/history/history_seed.h"
#include "tests/history/history_wait.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace numerate::testing {
namespace {

using core::View;
using history::Millis;

constexpr Millis kBase = 1798113600000;  // 2026-12-24T12:00:00Z
constexpr Millis kDay = history::kDayMillis;
const std::string kView = "Canvas/Views/Progress";

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::array<int, 3> At(float xPoints, float yPoints, float scale) const {
        const int x = static_cast<int>(xPoints * scale), y = static_cast<int>(yPoints * scale);
        if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Page `page` (from 1) of a PDF as poppler draws it at `dpi`, read from its binary PPM.
std::optional<Picture> Render(const std::string& pdf, int page, int dpi, const std::string& stem) {
    const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -f " +
                                std::to_string(page) + " -l " + std::to_string(page) +
                                " -singlefile '" + pdf + "' '" + stem + "'";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    std::ifstream in(stem + ".ppm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Picture p;
    in >> magic >> p.width >> p.height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || p.width <= 0 || p.height <= 0) return std::nullopt;
    p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
    in.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
    if (!in) return std::nullopt;
    return p;
}

std::array<int, 3> Rgb(const platform::Color& c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
            static_cast<int>(c.b * 255 + 0.5f)};
}

bool Near(const std::array<int, 3>& a, const std::array<int, 3>& b, int tolerance = 6) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

std::string Show(const std::array<int, 3>& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

class ReportPages : public DrillFixture {
protected:
    void SetUp() override {
        history::HistoryRecorder::ResetRunLog();
        FollowGameClock(kBase);
        DrillFixture::SetUp();
    }
    void TearDown() override { history::SetClock({}); }

    // Answers to a fact, each right (1 s) or wrong, at the times given.
    void Seed(int op, int x, int y, std::vector<std::pair<Millis, bool>> answers) {
        auto store = history::HistoryStore::Open(platform::PlayerDataPath() + "/history.sqlite3",
                                                 history::OpenMode::Game)
                         .store;
        ASSERT_TRUE(store);
        std::string e;
        const int64_t id =
            store->BeginSession({core::DrillKind::TimedGame, 15, 0}, answers.front().first, &e);
        for (const auto& [at, right_] : answers) {
            const core::AnswerChecked a = FactAnswer(op, x, y, right_, right_ ? 1.0f : 2.5f);
            ASSERT_TRUE(store->AddAnswer(id, a, at, &e)) << e;
        }
    }
    // Every state on the maps of multiplication and subtraction.
    void SeedStates() {
        const std::vector<std::pair<Millis, bool>> fluent = {
            {kBase - 3 * kDay, true}, {kBase - 2 * kDay, true}, {kBase - kDay, true}};
        auto slipping = fluent;
        slipping.emplace_back(kBase - 3600'000, false);
        for (int y = 1; y <= 10; ++y) Seed(3, 2, y, fluent);
        Seed(3, 7, 8, fluent);
        Seed(3, 6, 6, {{kBase - kDay, false}});
        Seed(3, 8, 4, slipping);
        Seed(2, 5, 5, fluent);
        Seed(2, 9, 3, {{kBase - kDay, false}});
        Seed(2, 1, 10, slipping);
    }
    // The game's frame of each map: every cell's colour and whether it is an outline.
    struct Cell {
        std::array<int, 3> color;
        bool outline;
    };
    using GameFrame = std::map<int32_t, std::array<Cell, history::kFacts>>;
    GameFrame FrameOfTheMaps() {
        GameFrame game;
        for (const auto& [op, tab] :
             {std::pair{3, "Multiplication"}, std::pair{2, "Substraction"}}) {
            Click(kView + "/Tabs/" + tab);
            Frames(2);
            for (int fact = 0; fact < history::kFacts; ++fact) {
                const auto& image =
                    Get<platform::Image>(kView + "/Map/Cell" + std::to_string(fact / 10 + 1) + "_" +
                                         std::to_string(fact % 10 + 1));
                game[op][static_cast<size_t>(fact)] = {Rgb(image.color), image.ringThickness > 0};
            }
        }
        return game;
    }
    // The layout of the history as the report reads it now: the maps' places on the page.
    report::Document Layout() {
        auto store = history::HistoryStore::Open(platform::PlayerDataPath() + "/history.sqlite3",
                                                 history::OpenMode::Reader)
                         .store;
        EXPECT_TRUE(store);
        std::string error;
        const auto data = report::ReadReport(store->db(), history::NowMillis(), 30, 3.0, &error);
        EXPECT_TRUE(data) << error;
        return data ? report::BuildReport(*data, report::Strings()) : report::Document();
    }
    // Each cell of each map on page 1 has the colour of the game's cell, or is an outline in
    // it around white.
    void ExpectTheMapsOf(const report::Document& doc, const Picture& page, float scale,
                         const GameFrame& game) {
        ASSERT_EQ(doc.maps.size(), 2u);  // subtraction and multiplication: the others unasked
        for (const report::MapPlacement& m : doc.maps) {
            ASSERT_EQ(m.page, 0u);
            for (int fact = 0; fact < history::kFacts; ++fact) {
                SCOPED_TRACE("operation " + std::to_string(m.operationId) + ", fact " +
                             std::to_string(fact));
                const Cell& cell = game.at(m.operationId)[static_cast<size_t>(fact)];
                const float left = m.left + static_cast<float>(fact % 10) * m.pitch;
                const float top = m.top + static_cast<float>(fact / 10) * m.pitch;
                // Inside the cell, clear of its number (bottom centre) and its mark (top right).
                const auto inside = page.At(left + 2.5f, top + 5, scale);
                if (cell.outline) {
                    EXPECT_TRUE(Near(inside, {255, 255, 255})) << Show(inside);
                    const auto edge = page.At(left + 0.4f, top + m.cell / 2, scale);
                    EXPECT_TRUE(Near(edge, cell.color, 40))
                        << Show(edge) << " vs " << Show(cell.color);
                } else {
                    EXPECT_TRUE(Near(inside, cell.color))
                        << Show(inside) << " vs " << Show(cell.color);
                }
            }
        }
    }
    std::string DialogText(const char* label) {
        return Get<platform::TextLabel>("Canvas/Overlays/ReportDialog/Card/" + std::string(label))
            .text();
    }
};

TEST_F(ReportPages, EachMapOnThePageHasTheColoursOfTheGamesOwnFrame) {
    SeedStates();
    Open(View::Progress);
    const GameFrame game = FrameOfTheMaps();
    // The frame has every state, so the comparison below checks each of them.
    EXPECT_EQ(game.at(3)[history::FactIndex(7, 8)].color, Rgb(scene::theme::kFluent));
    EXPECT_EQ(game.at(3)[history::FactIndex(8, 4)].color, Rgb(scene::theme::kSlipping));
    EXPECT_EQ(game.at(3)[history::FactIndex(6, 6)].color, Rgb(scene::theme::kLearning));
    EXPECT_TRUE(game.at(3)[history::FactIndex(1, 1)].outline);

    Click(kView + "/Report");
    Frames(2);
    scene::ReportWriter& writer = Get<scene::ReportWriter>(kView);
    const std::string pdf = writer.lastPath();
    ASSERT_EQ(pdf, dataDir.File("Reports/numerate-report-2026-12-24.pdf"));
    EXPECT_TRUE(Object("Canvas/Overlays/ReportDialog").activeSelf());
    EXPECT_EQ(DialogText("Title"), "Report written to");
    EXPECT_EQ(DialogText("Where"), pdf);

    const report::Document doc = Layout();
    EXPECT_EQ(doc.pages.size(), 2u);

    constexpr int kDpi = 144;
    constexpr float kScale = kDpi / 72.0f;
    const auto page = Render(pdf, 1, kDpi, dataDir.File("page"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width, static_cast<int>(report::Document::kA4Width * kScale + 0.5f));
    ExpectTheMapsOf(doc, *page, kScale, game);
    // The second page is drawn too (the facts to work on next, the charts).
    EXPECT_TRUE(Render(pdf, 2, 36, dataDir.File("page2")));

    // Open hands the file to the desktop as a file address.
    Click("Canvas/Overlays/ReportDialog/Card/Open");
    ASSERT_FALSE(backend.openedUrls.empty());
    EXPECT_EQ(backend.openedUrls.back(), "file://" + pdf);
    EXPECT_FALSE(Object("Canvas/Overlays/ReportDialog").activeSelf());
}

TEST_F(ReportPages, AReportThatCannotBeWrittenSaysWhyAndOffersNothingToOpen) {
    SeedStates();
    // A file where the Reports folder belongs.
    { std::ofstream(dataDir.File("Reports")) << "not a folder"; }
    i18n::Language::instance->SetLanguage(core::LanguageCode::German);
    Open(View::Progress);
    EXPECT_EQ(Get<platform::TextLabel>(kView + "/Report/Label").text(), "Bericht");
    Click(kView + "/Report");
    Frames(2);
    EXPECT_TRUE(Object("Canvas/Overlays/ReportDialog").activeSelf());
    EXPECT_EQ(DialogText("Title"), "Der Bericht konnte nicht gespeichert werden");
    EXPECT_NE(DialogText("Where").find("Reports"), std::string::npos) << DialogText("Where");
    EXPECT_FALSE(Object("Canvas/Overlays/ReportDialog/Card/Open").activeSelf());
    EXPECT_TRUE(Get<scene::ReportWriter>(kView).lastPath().empty());
    // Escape closes it, as every dialog.
    drive.Key(platform::Key::Escape);
    Frames(2);
    EXPECT_FALSE(Object("Canvas/Overlays/ReportDialog").activeSelf());
}

TEST_F(ReportPages, TheButtonSitsBetweenTheTitleAndTheTesterSpotAndTheKeyboardReachesIt) {
    SeedStates();
    for (core::LanguageCode code :
         {core::LanguageCode::English, core::LanguageCode::Russian, core::LanguageCode::Japanese}) {
        i18n::Language::instance->SetLanguage(code);
        Open(View::Progress);
        ExpectApart({kView + "/Title", kView + "/Report", "Canvas/Overlays/DebugUnlock"}, "Canvas");
    }
    i18n::Language::instance->SetLanguage(core::LanguageCode::English);
    Open(View::Progress);
    // Tab to the button, Enter writes the report; the ring goes to Close, and Enter closes.
    platform::GameObject* report = &Object(kView + "/Report");
    bool reached = false;
    for (int i = 0; i < 200 && !reached; ++i) {
        drive.Key(platform::Key::Tab);
        auto& focus = engine->canvas().focus();
        reached = focus.ringShown() && &focus.focused()->gameObject() == report;
    }
    ASSERT_TRUE(reached);
    drive.Key(platform::Key::Enter);
    Frames(2);
    ASSERT_TRUE(Object("Canvas/Overlays/ReportDialog").activeSelf());
    EXPECT_EQ(DialogText("Title"), "Report written to");
    auto& focus = engine->canvas().focus();
    ASSERT_TRUE(focus.focused());
    EXPECT_EQ(focus.focused()->gameObject().name(), "Close");
    drive.Key(platform::Key::Enter);
    Frames(2);
    EXPECT_FALSE(Object("Canvas/Overlays/ReportDialog").activeSelf());
    EXPECT_TRUE(backend.openedUrls.empty());
}

// Reads a PNG file into the picture with stb_image's decoder (every row filter undone), so
// the encoder is checked by a decoder of its own.
std::optional<Picture> DecodePng(const std::string& png) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(png.c_str(), &w, &h, &channels, 3);
    if (!data) return std::nullopt;
    Picture p;
    p.width = w;
    p.height = h;
    p.rgb.assign(data, data + static_cast<size_t>(w) * h * 3);
    stbi_image_free(data);
    return p;
}

// The browser's page hands files over as downloads: the report comes as one picture of its
// pages, drawn without cairo, with the same map as the game's frame.
class BrowserReport : public ReportPages {
protected:
    void SetUp() override {
        report::SetDownloadOffer(
            [this](const std::string& name, const std::string& mime, std::string_view bytes) {
                offered.push_back({name, mime, std::string(bytes)});
                return true;
            });
        ReportPages::SetUp();
    }
    void TearDown() override {
        report::SetDownloadOffer({});
        ReportPages::TearDown();
    }
    struct Offer {
        std::string name, mime, bytes;
    };
    std::vector<Offer> offered;
};

TEST_F(BrowserReport, ThePagesComeAsOnePictureAmongTheDownloads) {
    SeedStates();
    Open(View::Progress);
    const GameFrame game = FrameOfTheMaps();
    Click(kView + "/Report");
    Frames(2);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].name, "numerate-report-2026-12-24.png");
    EXPECT_EQ(offered[0].mime, "image/png");
    EXPECT_EQ(DialogText("Title"), "The report page is in your downloads.");
    EXPECT_EQ(DialogText("Where"), "numerate-report-2026-12-24.png");
    EXPECT_FALSE(Object("Canvas/Overlays/ReportDialog/Card/Open").activeSelf());
    EXPECT_FALSE(std::filesystem::exists(dataDir.File("Reports")));
    // Compressed: a tenth of the raw pixels at most.
    const report::Document doc = Layout();
    constexpr float kScale = 1.25f;
    const size_t raw = static_cast<size_t>(report::Document::kA4Width * kScale) *
                       static_cast<size_t>(report::Document::kA4Height * kScale) * 4 * 2;
    EXPECT_LT(offered[0].bytes.size(), raw / 10);
    const std::string png = dataDir.File("report.png");
    { std::ofstream(png, std::ios::binary) << offered[0].bytes; }
    const auto picture = DecodePng(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, static_cast<int>(report::Document::kA4Width * kScale + 0.5f));
    EXPECT_EQ(picture->height,
              2 * static_cast<int>(report::Document::kA4Height * kScale + 0.5f) + 4);
    ExpectTheMapsOf(doc, *picture, kScale, game);
}

// The game started for a second player of the data directory.
class PlayerReport : public ReportPages {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::Players::EnsureLayout(dataDir.path()));
        mia = platform::Players::Add(dataDir.path(), "Mia 美", 3);
        ASSERT_TRUE(mia);
        platform::SetPlayerDataPath(platform::Players::Folder(dataDir.path(), mia->id));
        ReportPages::SetUp();
    }
    std::optional<platform::Player> mia;
};

TEST_F(PlayerReport, CarriesTheirNameAndGoesIntoTheirFolder) {
    SeedStates();
    Open(View::Progress);
    Click(kView + "/Report");
    Frames(2);
    const std::string pdf = Get<scene::ReportWriter>(kView).lastPath();
    ASSERT_FALSE(pdf.empty()) << DialogText("Where");
    EXPECT_EQ(pdf, platform::Players::Folder(dataDir.path(), mia->id) +
                       "/Reports/numerate-report-2026-12-24.pdf");
    const std::string text = dataDir.File("text");
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + text + "'").c_str()), 0);
    std::ifstream in(text);
    std::stringstream read;
    read << in.rdbuf();
    // The name in two scripts, each from a font that has it, over this player's history.
    EXPECT_NE(read.str().find("Mia 美"), std::string::npos) << read.str();
    EXPECT_NE(read.str().find("Knows 11 of 100 multiplication facts"), std::string::npos)
        << read.str();
}

}  // namespace
}  // namespace numerate::testing
