// The services' scene parts stay on the canvas, inside their cards, apart from one another,
// and reachable: every control is the topmost target at its own centre while shown.
#include "engine/rect_transform.h"
#include "services/service.h"
#include "tests/services/services_fixture.h"

using numerate::platform::Rect;
using numerate::testing::Inside;
using numerate::testing::Overlap;

namespace {

class ServicesLayout : public numerate::testing::ServicesFixture {
protected:
};

TEST_F(ServicesLayout, TheRateDialogsPartsSitApartInsideTheCard) {
    StartScene();
    const std::string card = "Canvas/Overlays/RateApp/RateAppUI/Card";
    ExpectApart(
        {card + "/Title", card + "/Text", card + "/RateNow", card + "/Later", card + "/Never"},
        card);
    EXPECT_TRUE(Inside(R(card), R("Canvas")));
    for (const char* b : {"/RateNow", "/Later", "/Never"}) EXPECT_GE(R(card + b).h, 140.0f) << b;
}

TEST_F(ServicesLayout, TheOverlaysPartsSitApartOnTheCanvasTheCounterInTheTopBarsCorner) {
    StartScene();
    const std::string c = "Canvas/Overlays/Debug/DebugCanvas";
    const std::string p = c + "/PanelButtons";
    std::vector<std::string> inPanel = {p + "/Title"};
    for (const char* n : {"QuitApp", "ClearData", "ClearAll", "ClearPlayerPrefs", "ReloadScene",
                          "FireComplete", "ClearStats", "TesterOff"})
        inPanel.push_back(p + "/" + n);
    ExpectApart(inPanel, p);
    ExpectApart({c + "/Fps", c + "/Tools", p}, "Canvas");
    const Rect topBar = R("Canvas/Chrome/TopBar");
    EXPECT_FALSE(Overlap(R(p), topBar));
    // The counter and the panel switch keep to the right end of the top bar, clear of the
    // back button and of a centred title up to 700 wide.
    for (const std::string& part : {c + "/Fps", c + "/Tools"}) {
        EXPECT_TRUE(Inside(R(part), topBar)) << part;
        EXPECT_GE(R(part).x, 540.0f + 350.0f) << part;
    }
}

TEST_F(ServicesLayout, TheHiddenUnlockControlStaysClearOfTheBackButton) {
    StartScene();
    const Rect unlock = R("Canvas/Overlays/DebugUnlock");
    EXPECT_TRUE(Inside(unlock, R("Canvas")));
    EXPECT_FALSE(Overlap(unlock, R("Canvas/Chrome/TopBar/BackSlot")));
    EXPECT_GE(unlock.w, 140.0f);
    EXPECT_GE(unlock.h, 140.0f);
}

}  // namespace

#include "engine/label.h"
#include "i18n/language.h"
#include "i18n/multi_text.h"

namespace {

// In every language every localized label of the rate dialog, the overlay and the sound
// switch fits its rectangle: no line wider than it, the lines no taller than it.
TEST_F(ServicesLayout, EveryServicesLabelFitsInEveryLanguage) {
    StartScene();
    numerate::services::Service::Instance()->SetTesterModeActive(true);
    Object("Canvas/Overlays/Debug/DebugCanvas/PanelButtons").SetActive(true);
    Object("Canvas/Overlays/RateApp/RateAppUI").SetActive(true);
    std::vector<numerate::i18n::MultiText*> labels;
    for (const char* root :
         {"Canvas/Overlays/RateApp", "Canvas/Overlays/Debug", "Canvas/Chrome/Footer/Sound"})
        for (numerate::platform::Component* c : scene().components())
            if (auto* t = dynamic_cast<numerate::i18n::MultiText*>(c)) {
                for (auto* o = &t->gameObject(); o; o = o->parent())
                    if (o == &Object(root)) labels.push_back(t);
            }
    ASSERT_GE(labels.size(), 15u);
    numerate::i18n::Language& language = *numerate::i18n::Language::instance;
    for (const numerate::i18n::LanguageUnit& unit : language.LanguageUnits) {
        language.SetLanguage(unit.language);
        for (numerate::i18n::MultiText* t : labels) {
            t->RefreshText();
            auto* label = t->gameObject().GetComponent<numerate::platform::LabelBase>();
            label->ForceMeshUpdate();
            const auto& info = label->textInfo();
            const Rect r = label->rect().CanvasRect();
            SCOPED_TRACE(unit.name + ": " + t->text_key + " \"" + label->text() + "\"");
            for (const auto& line : info.lineInfo) EXPECT_LE(line.width, r.w + 0.5f);
            EXPECT_LE(info.preferredHeight, r.h + 0.5f);
        }
    }
}

}  // namespace
