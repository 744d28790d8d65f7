// The statistics and results views and the erase question keep their parts on the canvas and
// apart, and every caption and figure fits its rectangle in every language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/rect_transform.h"
#include "i18n/language.h"
#include "i18n/multi_text.h"
#include "persist/data_controller.h"
#include "scene/fit_width.h"
#include "tests/support/scene_fixture.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

namespace {

using numerate::platform::LabelBase;
using numerate::platform::Rect;
using numerate::testing::Inside;
using numerate::testing::Overlap;

class StatsLayout : public numerate::testing::SceneFixture {
protected:
    // Starts the scene with the two views at their shown scale (hidden views are scaled out).
    void Start() {
        StartScene();
        for (const char* v : {"Canvas/Views/Statisctics", "Canvas/Views/Results"})
            Object(v).rect().localScale = {1, 1, 1};
    }
    // Every label under the roots, fitted as its FitWidth would after a change.
    std::vector<LabelBase*> LabelsUnder(std::initializer_list<const char*> roots) {
        std::vector<LabelBase*> out;
        for (numerate::platform::Component* c : scene().components())
            if (auto* label = dynamic_cast<LabelBase*>(c))
                for (auto* o = &label->gameObject(); o; o = o->parent())
                    for (const char* root : roots)
                        if (o == &Object(root)) out.push_back(label);
        return out;
    }
    void ExpectFits(const std::vector<LabelBase*>& labels, const std::string& language) {
        for (LabelBase* label : labels) {
            if (auto* text = label->GetComponent<numerate::i18n::MultiText>()) text->RefreshText();
            if (auto* fit = label->GetComponent<numerate::scene::FitWidth>()) fit->Fit();
            label->ForceMeshUpdate();
            const auto& info = label->textInfo();
            const Rect r = label->rect().CanvasRect();
            SCOPED_TRACE(language + ": " + label->gameObject().name() + " \"" + label->text() +
                         "\"");
            for (const auto& line : info.lineInfo) EXPECT_LE(line.width, r.w + 0.5f);
            EXPECT_LE(info.preferredHeight, r.h + 0.5f);
        }
    }
};

TEST_F(StatsLayout, StatisticsCardsRowsAndButtonsSitApartOnTheCanvas) {
    Start();
    const std::string v = "Canvas/Views/Statisctics";
    ExpectApart({v + "/Title", v + "/LastGame", v + "/AllGames", v + "/Erase", v + "/Restart"},
                "Canvas");
    EXPECT_FALSE(Overlap(R(v + "/LastGame"), R("Canvas/Chrome/TopBar")));
    for (const char* b : {"/Erase", "/Restart"}) EXPECT_GE(R(v + b).h, 140.0f) << b;
    // In each card the heading, then per row its caption above its figure, row under row.
    const char* lg[] = {"lg_score",
                        "lg_level",
                        "lg_sums",
                        "lg_a_time",
                        "lg_time",
                        "lg_addition_sums",
                        "lg_addition_time",
                        "lg_substraction_sums",
                        "lg_substraction_time",
                        "lg_multiplication_sums",
                        "lg_multiplication_time",
                        "lg_division_sums",
                        "lg_division_time"};
    const char* t[] = {"t_score",
                       "t_level",
                       "t_sums",
                       "t_a_time",
                       "t_time",
                       "t_addition_sums",
                       "t_addition_time",
                       "t_substraction_sums",
                       "t_substraction_time",
                       "t_multiplication_sums",
                       "t_multiplication_time",
                       "t_division_sums",
                       "t_division_time"};
    std::vector<std::string> last = {v + "/LastGame/Heading"},
                             all = {v + "/AllGames/Heading", v + "/AllGames/t_games_played"};
    for (const char* n : lg) last.push_back(v + "/LastGame/" + n);
    for (const char* n : t) all.push_back(v + "/AllGames/" + n);
    ExpectApart(last, v + "/LastGame");
    ExpectApart(all, v + "/AllGames");
    // Captions that serve both columns lie across both cards, clear of every figure.
    for (numerate::platform::GameObject* caption : Object(v + "/Captions").children()) {
        const Rect c = caption->rect().CanvasRect();
        EXPECT_TRUE(Inside(c, R("Canvas"))) << caption->name();
        for (const std::string& f : last)
            EXPECT_FALSE(Overlap(c, R(f))) << caption->name() << " / " << f;
        for (const std::string& f : all)
            EXPECT_FALSE(Overlap(c, R(f))) << caption->name() << " / " << f;
    }
}

TEST_F(StatsLayout, ResultsPartsSitApartAboveTheFooter) {
    Start();
    const std::string v = "Canvas/Views/Results";
    Object(v + "/MarkValue").SetActive(true);
    ExpectApart({v + "/Title", v + "/LearnStats", v + "/MarkOutline", v + "/MarkValue/Caption",
                 v + "/Scroll", v + "/Restart", "Canvas/Chrome/Footer"},
                "Canvas");
    EXPECT_TRUE(Inside(R(v + "/MarkValue"), R(v + "/MarkOutline")));
    EXPECT_FALSE(Overlap(R(v + "/MarkValue/Caption"), R("Canvas/Chrome/TopBar")));
}

// Long lifetime figures with their markers and every caption of the views and the erase
// question fit in every language (a label too long for its width shrinks within its bounds).
TEST_F(StatsLayout, EveryCaptionAndLongFigureFitsInEveryLanguage) {
    Start();
    auto* gc = numerate::drill::GameController::instance;
    auto* store = numerate::persist::DataController::Instance();
    ASSERT_TRUE(gc && store);
    store->games_played = 9999;
    store->TotalSums->add = 12000;
    store->CorrectSums->add = 8000;
    store->TotalAnswerTime->add = 99999;
    store->TotalSums->mult = 9000;
    store->CorrectSums->mult = 8999;
    store->TotalAnswerTime->mult = 9999;
    gc->TotalSums.add = 500;
    gc->CorrectSums.add = 500;
    gc->TotalAnswerTime.add = 3599;
    gc->score = 123450;
    gc->currentLevel = 36;
    store->best_score = 0;
    gc->ShowStatistics(false);
    ASSERT_NE(gc->t_sums->text().find("\uF062"), std::string::npos);

    Object("Canvas/Overlays/EraseDialog").SetActive(true);
    Object("Canvas/Views/Results/MarkValue").SetActive(true);
    const auto labels = LabelsUnder(
        {"Canvas/Views/Statisctics", "Canvas/Views/Results", "Canvas/Overlays/EraseDialog"});
    ASSERT_GE(labels.size(), 60u);
    numerate::i18n::Language& language = *numerate::i18n::Language::instance;
    for (const numerate::i18n::LanguageUnit& unit : language.LanguageUnits) {
        language.SetLanguage(unit.language);
        gc->ShowStatistics(false);
        gc->LearnStats->SetText(language.GetString("results").value_or("") + ": 40/40");
        ExpectFits(labels, unit.name);
    }
}

// A figure longer than its row shrinks within its width while shown, and takes its size back
// when a shorter text comes.
TEST_F(StatsLayout, AFigureShrinksToItsWidthAndGrowsBackWhenItFits) {
    Start();
    auto* menus = numerate::ui::MenuController::Instance();
    while (menus->inTransit) Frames(1);
    menus->OpenView(numerate::core::View::Statistics, false);
    Seconds(0.5f);
    LabelBase& figure =
        Get<numerate::platform::TextLabel>("Canvas/Views/Statisctics/AllGames/t_sums");
    ASSERT_EQ(figure.fontSize(), 48.0f);
    figure.SetText(
        "123456/123456 <color=#00C336>(100%)</color> <color=#00C336><size=80%>\uF062 "
        "</size>100%</color>");
    Frames(1);
    EXPECT_LT(figure.fontSize(), 48.0f);
    EXPECT_GE(figure.fontSize(), 28.0f);
    EXPECT_LE(figure.textInfo().preferredWidth, figure.rect().CanvasRect().w + 0.5f);
    figure.SetText("1/2 <color=#B2B2B2>(50%)</color>");
    Frames(1);
    EXPECT_EQ(figure.fontSize(), 48.0f);
}

}  // namespace
