// The developer screenshot tool: the L key writes a PNG of the screen into a folder, named
// by a device-size label, a prefix (or the scene's name) and a language label.
#pragma once

#include <string>

#include "engine/component.h"
#include "platform/enum_names.h"

namespace numerate::services {

class TakeScreenshot : public platform::Component {
public:
    enum class Lang { EN = 0, RU = 1, FR = 2, DE = 3, ES = 4, IN = 5, JP = 6, KO = 7 };
    enum class Size { iPhone65 = 0, iPhone55 = 1, iPad = 2 };

    // Both only label the file name.
    Lang currLang = Lang::EN;
    Size currSize = Size::iPhone65;
    std::string prefix;

    // The folder is relative to the working directory of the process unless absolute; the
    // scene gives it one in the data directory.
    explicit TakeScreenshot(std::string path = "Screenshots") : customPath(std::move(path)) {}

    // Writes the log line at once and makes the folder when it is missing; the platform
    // writes the file, and a failure to write it is logged as an error line after it.
    void ScreenshotCapture();
    // "{customPath}/{size}_{prefix or scene name}_{lang}.png"
    std::string ScreenShotName() const;

protected:
    void OnLateUpdate() override;

private:
    void MakeFolder() const;
    std::string customPath;
};

}  // namespace numerate::services

template <>
struct numerate::platform::EnumNames<numerate::services::TakeScreenshot::Lang> {
    using L = numerate::services::TakeScreenshot::Lang;
    static constexpr EnumEntry<L> table[] = {{L::EN, "EN"}, {L::RU, "RU"}, {L::FR, "FR"},
                                             {L::DE, "DE"}, {L::ES, "ES"}, {L::IN, "IN"},
                                             {L::JP, "JP"}, {L::KO, "KO"}};
};
template <>
struct numerate::platform::EnumNames<numerate::services::TakeScreenshot::Size> {
    using S = numerate::services::TakeScreenshot::Size;
    static constexpr EnumEntry<S> table[] = {
        {S::iPhone65, "iPhone65"}, {S::iPhone55, "iPhone55"}, {S::iPad, "iPad"}};
};
