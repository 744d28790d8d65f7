// Every localized label of the real scene fits its rectangle in every language as the real
// fonts lay it out (the interface font, the CJK faces): no line wider than the rectangle, the
// lines no taller than it, and no word broken across two lines. The headless metrics are
// fixed-width, so only the real ones show a German word split or a two-line Japanese title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/label.h"
#include "engine/rect_transform.h"
#include "i18n/language.h"
#include "i18n/multi_text.h"
#include "platform/font.h"
#include "platform/sdl/sdl_backend.h"
#include "scene/fit_width.h"
#include "services/service.h"
#include "tests/support/scene_fixture.h"
#include "ui/menu_controller.h"

namespace {

using numerate::platform::LabelBase;

class RealFontLayout : public numerate::testing::SceneFixture {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        sdl = numerate::platform::sdl::SdlBackend::Create({540, 960, true}, &error);
        ASSERT_TRUE(sdl) << error;
        numerate::platform::FontMetrics::SetCurrent(sdl->fontMetrics());
        StartScene();
    }
    void TearDown() override {
        engine.reset();  // restores the metrics it found, before the fonts go
        sdl.reset();
    }

    static bool Breakable(char32_t c) {
        return c == ' ' || c == '\n' || c == '-' ||
               (c >= 0x2E80 && c <= 0xFFEF);  // CJK breaks anywhere
    }

    // What is wrong with the label's layout; empty when it fits.
    static std::string Misfit(LabelBase& label) {
        label.ForceMeshUpdate();
        const auto& info = label.textInfo();
        const numerate::platform::Rect r = label.rect().LocalRect();
        for (const auto& line : info.lineInfo)
            if (line.width > r.w + 0.5f) return "a line is wider than the label";
        if (info.preferredHeight > r.h + 0.5f) return "the lines are taller than the label";
        for (size_t i = 1; i < info.lineInfo.size(); ++i) {
            const int first = info.lineInfo[i].firstCharacterIndex;
            if (first <= 0 || first >= static_cast<int>(info.characterInfo.size())) continue;
            if (!Breakable(info.characterInfo[static_cast<size_t>(first - 1)].codePoint) &&
                !Breakable(info.characterInfo[static_cast<size_t>(first)].codePoint))
                return "a word is broken across lines";
        }
        return "";
    }

    std::unique_ptr<numerate::platform::sdl::SdlBackend> sdl;
};

TEST_F(RealFontLayout, EveryLocalizedLabelFitsInEveryLanguage) {
    // The parts that start hidden: the dialogs and the tester panel.
    numerate::ui::MenuController::Instance()->QuitDialog->SetActive(true);
    numerate::services::Service::Instance()->SetTesterModeActive(true);
    Object("Canvas/Overlays/Debug/DebugCanvas/PanelButtons").SetActive(true);
    Object("Canvas/Overlays/RateApp/RateAppUI").SetActive(true);

    std::vector<numerate::i18n::MultiText*> labels;
    for (numerate::platform::Component* c : scene().components())
        if (auto* t = dynamic_cast<numerate::i18n::MultiText*>(c); t && !t->text_key.empty())
            labels.push_back(t);
    ASSERT_GE(labels.size(), 60u);

    numerate::i18n::Language& language = *numerate::i18n::Language::instance;
    for (const numerate::i18n::LanguageUnit& unit : language.LanguageUnits) {
        language.SetLanguage(unit.language);
        for (numerate::i18n::MultiText* t : labels) {
            t->RefreshText();
            // A label that shrinks to its width does so in the frame's late step.
            if (auto* fit = t->gameObject().GetComponent<numerate::scene::FitWidth>()) fit->Fit();
            auto* label = t->gameObject().GetComponent<LabelBase>();
            ASSERT_NE(label, nullptr) << t->text_key;
            EXPECT_EQ(Misfit(*label), "")
                << unit.name << ": " << t->text_key << " \"" << label->text() << "\"";
        }
    }
}

// The game menu's two answer choices are short words side by side: each reads on one line
// in every language ("Pavé numérique" once took two).
TEST_F(RealFontLayout, TheGameMenusAnswerChoicesTakeOneLineInEveryLanguage) {
    numerate::i18n::Language& language = *numerate::i18n::Language::instance;
    for (const numerate::i18n::LanguageUnit& unit : language.LanguageUnits) {
        language.SetLanguage(unit.language);
        for (const char* choice : {"Buttons", "Keypad"}) {
            auto* text = Object(std::string("Canvas/Views/MenuGame/AnswerStyle/") + choice)
                             .GetComponentInChildren<numerate::i18n::MultiText>();
            ASSERT_NE(text, nullptr) << choice;
            text->RefreshText();
            auto& label = *text->gameObject().GetComponent<LabelBase>();
            label.ForceMeshUpdate();
            EXPECT_EQ(label.textInfo().LineCount(), 1)
                << unit.name << ": \"" << label.text() << "\"";
        }
    }
}

}  // namespace
