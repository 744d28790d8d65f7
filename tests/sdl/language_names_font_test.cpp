// The game's subset of the CJK language names: it draws every own name of a language whose
// labels need a CJK font, so the language list reads right without fonts-noto-cjk.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "i18n/font_paths.h"
#include "i18n/languages.h"
#include "platform/app_paths.h"

using namespace numerate;

namespace {

// The code points of a UTF-8 text.
std::u32string CodePoints(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

TEST(LanguageNamesFont, HasEveryGlyphOfTheCjkLanguagesOwnNames) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const std::string path = platform::AssetDirectory() + "/fonts/language-names.otf";
    TTF_Font* font = TTF_OpenFont(path.c_str(), 32);
    ASSERT_NE(font, nullptr) << path << ": " << TTF_GetError();
    int checked = 0;
    for (const i18n::LanguageInfo& language : i18n::Languages()) {
        if (language.font != i18n::FontRole::Japanese && language.font != i18n::FontRole::Chinese)
            continue;
        for (char32_t cp : CodePoints(language.ownName)) {
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)))
                << language.tag << ": U+" << std::hex << static_cast<unsigned>(cp);
            ++checked;
        }
    }
    EXPECT_GE(checked, 4);
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
