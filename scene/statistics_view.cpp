// The statistics view: the last game and all games as two columns of one card, one row per
// figure (its caption in secondary text above it, the figure right-aligned, its delta marker
// after it, every other row on a faint stripe), the erase control that asks first, and the
// restart button.
#include <string>

#include "core/operations.h"
#include "core/wired.h"
#include "engine/component.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

namespace numerate::scene {

namespace {

// On the statistics panel: shows its restart button only when there is a timed game to play
// again (the view opened from the main menu before any game has none).
class ShowRestartAfterAGame : public platform::Component {
public:
    platform::GameObject* restart = nullptr;
    const drill::GameController* game = nullptr;

protected:
    void OnEnable() override {
        if (restart && game) restart->SetActive(game->playedTimedGame());
    }
};

using platform::HorizontalAlignment;
using platform::TextLabel;

constexpr float kCardWidth = (1080 - 2 * theme::kMargin - theme::kGap) / 2;  // 460
constexpr float kCardX = (kCardWidth + theme::kGap) / 2;                     // 250
constexpr float kCardTop = -theme::kTopBarHeight - 10;
constexpr float kButtonsY = 100;  // centre of the bottom buttons, 30 above the edge
constexpr float kCardHeight = 1920 + kCardTop - (kButtonsY + theme::kTouchHeight / 2) - 30;
constexpr float kHeaderHeight = 130;
constexpr int kRows = 5 + 2 * core::kOperationCount;  // five of the game, two per operation
constexpr float kRowHeight = (kCardHeight - kHeaderHeight - 20) / kRows;
// A row holds a caption line and a figure line as the real fonts set them: 32 in the CJK
// faces needs 47, a figure of 48 needs 58.
constexpr float kCaptionHeight = 47;
constexpr float kCaptionSize = 32;
constexpr float kFigureHeight = 58;
constexpr float kLineGap = 1;  // between a caption and its figure
constexpr float kRowGap = (kRowHeight - kCaptionHeight - kLineGap - kFigureHeight) / 2;
constexpr float kInnerWidth = kCardWidth - 2 * 20;
constexpr float kSharedWidth = 2 * kCardWidth + theme::kGap - 2 * 20;  // across both cards

// The top of row i inside a card (y-up, from the card's top edge).
float RowTop(int i) {
    return -kHeaderHeight - static_cast<float>(i) * kRowHeight;
}

TextLabel& Caption(Scene& s, GameObject& parent, const std::string& name,
                   const std::string& english, const std::string& key, float x, float width,
                   int row) {
    return MakeLabel(s, &parent,
                     {.name = name,
                      .text = english,
                      .key = key,
                      .box = {.anchor = kTop,
                              .position = {x, RowTop(row) - kRowGap - kCaptionHeight / 2},
                              .size = {width, kCaptionHeight}},
                      .fontSize = kCaptionSize,
                      .color = theme::kTextSecondary,
                      .align = HorizontalAlignment::Left,
                      .fitMin = 24});
}

TextLabel* Figure(Scene& s, GameObject& card, const std::string& name, int row) {
    return &MakeLabel(s, &card,
                      {.name = name,
                       .text = "-",
                       .box = {.anchor = kTop,
                               .position = {0, RowTop(row) - kRowGap - kCaptionHeight - kLineGap -
                                                   kFigureHeight / 2},
                               .size = {kInnerWidth, kFigureHeight}},
                       .fontSize = theme::kFigureSize,
                       .align = HorizontalAlignment::Right,
                       .fitMin = 28});
}

// A stripe's colour: the pressed surface at 60 % over the card, mixed once and opaque, since
// the software renderer blends a translucent fill pixel by pixel.
constexpr Color kStripe(theme::kSurface.r + (theme::kSurfacePressed.r - theme::kSurface.r) * 0.6f,
                        theme::kSurface.g + (theme::kSurfacePressed.g - theme::kSurface.g) * 0.6f,
                        theme::kSurface.b + (theme::kSurfacePressed.b - theme::kSurface.b) * 0.6f);

// One card behind both columns, so a caption shared by a row reads across it; every other
// row lies on a faint stripe that leads the eye from a caption to both of its figures.
void Sheet(Scene& s, GameObject& panel) {
    platform::Image& sheet = MakeImage(
        s, &panel, "Sheet", {0.5f, 1}, {0, kCardTop - kCardHeight / 2},
        {2 * kCardWidth + theme::kGap, kCardHeight}, theme::kSurface, theme::kCornerRadius);
    sheet.raycastTarget = false;
    for (int i = 1; i < kRows; i += 2) {
        platform::Image& stripe =
            MakeImage(s, &sheet.gameObject(), "Stripe" + std::to_string(i), {0.5f, 1},
                      {0, RowTop(i) - kRowHeight / 2},
                      {2 * kCardWidth + theme::kGap - 24, kRowHeight}, kStripe, 16);
        stripe.raycastTarget = false;
    }
}

// A column of the card: its heading and, below it, its figures.
GameObject& Card(Scene& s, GameObject& panel, const std::string& name, float x,
                 const std::string& heading, const std::string& key) {
    platform::Image& column = MakeImage(s, &panel, name, {0.5f, 1}, {x, kCardTop - kCardHeight / 2},
                                        {kCardWidth, kCardHeight}, Color(0, 0, 0, 0));
    column.raycastTarget = false;
    GameObject& card = column.gameObject();
    MakeLabel(s, &card,
              {.name = "Heading",
               .text = heading,
               .key = key,
               .box = {.anchor = kTop, .position = {0, -46}, .size = {kInnerWidth, 72}},
               .fitMin = 30});
    return card;
}

}  // namespace

void BuildStatisticsView(SceneRefs& refs) {
    platform::Scene& s = *refs.scene;
    GameObject& panel = MakePanel(s, refs.views, "Statisctics");
    refs.panel(core::View::Statistics) = &panel;
    drill::GameController& gc = *refs.gameController;

    MakeViewTitle(s, panel, {.text = "Statistics", .key = "statistics_title"});

    Sheet(s, panel);
    GameObject& last = Card(s, panel, "LastGame", -kCardX, "Last game", "last_game");
    GameObject& all = Card(s, panel, "AllGames", kCardX, "All games", "all_games");

    // The game count sits under the all-games heading; the code writes it with its caption.
    gc.t_games_played =
        &MakeLabel(s, &all,
                   {.name = "t_games_played",
                    .box = {.anchor = kTop, .position = {0, -106}, .size = {kInnerWidth, 44}},
                    .fontSize = 30,
                    .color = theme::kTextSecondary,
                    .fitMin = 24});

    // Captions of a row that differs between the columns sit in each card; a caption that
    // serves both figures of its row spans both cards.
    const float ownX = 0;
    const float ownWidth = kInnerWidth;
    // Shared captions hang on the panel, made after both cards so that neither card covers
    // them; their rows are counted from the cards' top edge.
    GameObject& sharedRows =
        MakeObject(s, &panel, "Captions", {0.5f, 1}, {0, kCardTop}, {kSharedWidth, 0});
    sharedRows.rect().pivot = {0.5f, 1};
    auto own = [&](int row, const char* lgKey, const char* lgText, const char* tKey,
                   const char* tText) {
        Caption(s, last, std::string("Caption_") + lgKey, lgText, lgKey, ownX, ownWidth, row);
        Caption(s, all, std::string("Caption_") + tKey, tText, tKey, ownX, ownWidth, row);
    };
    auto shared = [&](int row, const char* key, const char* text) {
        Caption(s, sharedRows, std::string("Caption_") + key, text, key, 0, kSharedWidth, row);
    };

    own(0, "stat_score", "Score", "stat_best_score", "Best score");
    gc.lg_score = Figure(s, last, "lg_score", 0);
    gc.t_score = Figure(s, all, "t_score", 0);
    own(1, "stat_level", "Level", "stat_best_level", "Best level");
    gc.lg_level = Figure(s, last, "lg_level", 1);
    gc.t_level = Figure(s, all, "t_level", 1);
    shared(2, "stat_sums", "Correct answers");
    gc.lg_sums = Figure(s, last, "lg_sums", 2);
    gc.t_sums = Figure(s, all, "t_sums", 2);
    shared(3, "stat_a_time", "Average answer time");
    gc.lg_a_time = Figure(s, last, "lg_a_time", 3);
    gc.t_a_time = Figure(s, all, "t_a_time", 3);
    own(4, "stat_time", "Answering time", "stat_t_time", "Average game time");
    gc.lg_time = Figure(s, last, "lg_time", 4);
    gc.t_time = Figure(s, all, "t_time", 4);

    int row = 5;
    for (const core::OperationInfo& op : core::kOperationTable) {
        const std::string name = op.name;
        drill::GameController::OperationLabels& labels = gc.operationLabels[op.id - 1];
        shared(row, core::SumsKey(op).c_str(), op.sumsCaption);
        labels.lastSums = Figure(s, last, "lg_" + name + "_sums", row);
        labels.allSums = Figure(s, all, "t_" + name + "_sums", row);
        ++row;
        shared(row, core::TimeKey(op).c_str(), op.timeCaption);
        labels.lastTime = Figure(s, last, "lg_" + name + "_time", row);
        labels.allTime = Figure(s, all, "t_" + name + "_time", row);
        ++row;
    }

    // The erase control asks first: WireStatistics binds it to the confirmation dialog.
    MakeButton(s, &panel,
               {.name = "Erase",
                .caption = "Erase statistics",
                .key = "erase_statistics",
                .box = {.anchor = kBottom,
                        .position = {-kCardX, kButtonsY},
                        .size = {kCardWidth, theme::kTouchHeight}},
                .face = theme::kSurface,
                .fitMin = 30});

    // Plays the timed game again, whichever drill ran last; shown only once a timed game has
    // been played. The menu repairs the view history first: restarting opens Game again, and
    // the entries of this view (and of the game before it) must be gone by then.
    ui::MenuController* menus = refs.menuController;
    platform::Button& restart = MakeButton(s, &panel,
                                           {.name = "Restart",
                                            .caption = "Play again",
                                            .key = "restart_game",
                                            .box = {.anchor = kBottom,
                                                    .position = {kCardX, kButtonsY},
                                                    .size = {kCardWidth, theme::kTouchHeight}},
                                            .fitMin = 30,
                                            .onClick = [menus, &gc] {
                                                if (NUMERATE_WIRED(menus)) menus->RestartButton();
                                                gc.StartTimedGameAgain();
                                            }});
    auto& offer = panel.AddComponent<ShowRestartAfterAGame>();
    offer.restart = &restart.gameObject();
    offer.game = &gc;
}

}  // namespace numerate::scene
