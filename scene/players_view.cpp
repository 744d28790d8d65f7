// The players: "Who's playing?" (a badge per player to choose, each with its edit button,
// and one to add a player), the edit view (the name typed on the keyboard, the colour and
// animal of the badge, save, and remove after a question), the player button at the main
// menu's corner and the current player's name in the top bar of the views of their progress.
// Choosing another player reloads the scene on that player's folder.
#include <algorithm>
#include <string>
#include <vector>

#include "core/glyphs.h"
#include "core/wired.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/focus.h"
#include "engine/input.h"
#include "i18n/language.h"
#include "platform/app_paths.h"
#include "platform/log.h"
#include "platform/players.h"
#include "platform/utf8.h"
#include "scene/language_assets.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

namespace numerate::scene {

namespace {

using core::View;
using platform::Player;
using platform::Players;

// BuildChooser makes this many rows once, and Refresh hides the Add button when the list reaches
// it, so a player past the eighth would have no row to show them. Raising it needs room for the
// extra rows between kListTop and the Add button.
constexpr size_t kMaxPlayers = 8;
constexpr float kRowHeight = theme::kTouchHeight;
constexpr float kRowGap = 24;
// A distance down from the panel's top edge. BuildChooser negates it, because positions under a
// top anchor grow upwards.
constexpr float kListTop = theme::kTopBarHeight + theme::kGap;
constexpr float kWidth = 1080 - 2 * theme::kMargin;
constexpr float kLookSize = 110;

// The animals of the badges, one per look, and their colours.
constexpr const char* kAnimals[platform::kPlayerLooks] = {
    core::kGlyphCat,   core::kGlyphDog,  core::kGlyphFish,  core::kGlyphFrog,
    core::kGlyphHorse, core::kGlyphDove, core::kGlyphHippo, core::kGlyphOtter,
};
// Indexed by Player::look together with kAnimals, without a range check, so a look must lie
// between 0 and kPlayerLooks - 1 and both tables must keep the same order.
constexpr Color kLookColors[platform::kPlayerLooks] = {
    theme::kAnswerColors[0], theme::kAnswerColors[1], theme::kAnswerColors[2],
    theme::kAnswerColors[3], theme::kAnswerColors[4], theme::kAnswerColors[5],
    theme::kGoodFace,        theme::kBadFace,
};

// "Who's playing?" comes once a run: not again after a switch reloads the scene.
bool g_chooserShown = false;

// For text the controller writes itself, outside the keyed labels. The English is returned both
// when no language is loaded and when the language has no entry for the key.
std::string Text(const std::string& key, const std::string& english) {
    if (auto* language = i18n::Language::instance)
        if (auto value = language->GetString(key)) return *value;
    return english;
}

// Counts decoded sequences rather than bytes, so that the limit on a name's length is the same in
// every script: "Zoé" is four bytes but counts 3.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += platform::DecodeUtf8(s, i).length) ++n;
    return n;
}

// Drops the last character (a whole UTF-8 sequence).
void DropLast(std::string& s) {
    // UTF-8 is walked from the front, so when the loop ends `last` holds the byte where the final
    // sequence starts. For "Zoé" it stops at 2 and the resize leaves "Zo", never half of the
    // two-byte letter. An empty string skips the loop and stays empty.
    size_t last = 0;
    for (size_t i = 0; i < s.size(); i += platform::DecodeUtf8(s, i).length) last = i;
    s.resize(s.empty() ? 0 : last);
}

// Holds the state behind the chooser, the edit view, the remove question, the menu button and the
// name tag. It sits on the systems object, not on a panel, so its update methods check the current
// view themselves. The Build functions and WirePlayers fill its pointers; the players come from
// Refresh, and every later action works on that copy.
class PlayersController : public platform::Component {
public:
    // One slot of the chooser. Slot i shows players_[i] as last refreshed; it does not belong to a
    // fixed player.
    struct Row {
        GameObject* root = nullptr;
        platform::Button* choose = nullptr;
        platform::Button* edit = nullptr;
    };

    std::string dataDirectory;  // the device's data directory
    // BuildPlayersViews derives it from the data path once per scene, so changing the player means
    // setting the path and reloading.
    std::string currentId;      // empty: the game plays on the files at its top (no players)
    ui::MenuController* menus = nullptr;
    drill::GameController* game = nullptr;

    std::vector<Row> rows;
    platform::Button* add = nullptr;
    platform::Button* menuButton = nullptr;        // beside the main menu's reduced-motion switch
    platform::RectTransform* motionRow = nullptr;  // that switch: narrower while the button shows
    platform::FontAsset* namesFont = nullptr;
    platform::TextLabel* nameTag = nullptr;  // the top bar's corner

    GameObject* newTitle = nullptr;
    GameObject* editTitle = nullptr;
    platform::TextLabel* nameText = nullptr;
    platform::TextLabel* hint = nullptr;
    platform::TextLabel* problem = nullptr;
    // In look order: the index here is the value of `look` and the index into the colour and
    // animal tables.
    std::vector<platform::Button*> lookButtons;
    platform::Button* save = nullptr;
    platform::Button* remove = nullptr;
    GameObject* removeDialog = nullptr;
    platform::TextLabel* removeName = nullptr;

    // When this is false List gives nothing, and the Add button and the menu's player button stay
    // hidden.
    bool active() const { return !currentId.empty(); }

    std::vector<Player> List() const {
        return active() ? Players::List(dataDirectory) : std::vector<Player>{};
    }

    // A player without a name still needs something to show: an id of "2" gives "Player 2", with
    // the word in the current language.
    std::string DisplayName(const Player& p) const {
        return p.name.empty() ? Text("player_default", "Player") + " " + p.id : p.name;
    }

    // Reads the list again and brings every widget that shows it into line. The list is replaced
    // first, because the rows, the Add button's limit and RefreshBadge all read it. It can be
    // called repeatedly, and must be called after any change to the stored players, or the rows'
    // indices would point into an old list.
    void Refresh() {
        players_ = List();
        for (size_t i = 0; i < rows.size(); ++i) {
            const bool shown = i < players_.size();
            rows[i].root->SetActive(shown);
            if (!shown) continue;
            const Player& p = players_[i];
            // Set even on rows shown before, since removing a player moves the later ones up a
            // slot.
            rows[i].choose->targetGraphic->color = kLookColors[p.look];
            if (platform::TextLabel* caption = CaptionOf(*rows[i].choose))
                caption->SetText(std::string(kAnimals[p.look]) + "  " + DisplayName(p));
        }
        // Save makes no check of the count itself, so hiding the button is what keeps this view to
        // eight: with seven players it shows, with eight it does not.
        if (NUMERATE_WIRED(add))
            add->gameObject().SetActive(active() && players_.size() < kMaxPlayers);
        RefreshBadge();
    }

    // The players as the last Refresh read them.
    size_t PlayerCount() const { return players_.size(); }

    // The menu's player button and the top bar's name, from the list Refresh has just read.
    void RefreshBadge() {
        // WirePlayers makes the button only if it finds the reduced-motion switch. Without them
        // nothing below runs, so the top bar's name stays empty too.
        if (!NUMERATE_WIRED(menuButton && motionRow)) return;
        menuButton->gameObject().SetActive(active());
        // Refresh runs many times in one scene, and without the flag each run would cut the switch
        // again. Taking `room` off the width and moving the centre left by half of it keeps the
        // left edge in place: for a room of 100 the centre moves 50, and all 100 units come free
        // at the right.
        if (active() && !narrowed_) {
            narrowed_ = true;
            const float room = theme::kTouchHeight + theme::kGap;
            motionRow->sizeDelta.x -= room;
            motionRow->anchoredPosition.x -= room / 2;
        }
        // The current player may be absent from the list, as when there are no players at all.
        // That case counts as alone, so `me` is dereferenced below only when it points at a real
        // entry.
        const auto me = std::find_if(players_.begin(), players_.end(),
                                     [&](const Player& p) { return p.id == currentId; });
        // Alone on the device the button is a quiet outline of a person; with others it
        // wears the player's badge.
        const bool alone = players_.size() <= 1 || me == players_.end();
        menuButton->targetGraphic->color = alone ? theme::kSurface : kLookColors[me->look];
        if (platform::TextLabel* caption = CaptionOf(*menuButton))
            caption->SetText(alone ? core::kGlyphUser : kAnimals[me->look]);
        // Left empty when alone, which OnLateUpdate takes as the sign to hide the label.
        tag_.clear();
        if (!alone) tag_ = std::string(kAnimals[me->look]) + " " + DisplayName(*me);
        if (NUMERATE_WIRED(nameTag)) nameTag->SetText(tag_);
    }

    // Called with a row's index. Choosing the player already playing only leaves the chooser;
    // choosing another changes the data path and reloads the scene.
    void Choose(size_t i) {
        if (i >= players_.size()) return;
        const Player& p = players_[i];
        // Set before the reload, so that WirePlayers in the new scene does not ask again.
        g_chooserShown = true;
        Players::SetLast(dataDirectory, p.id);
        // The scene already runs on this player's folder, so a reload would only cost time.
        if (p.id == currentId) {
            menus->OpenView(View::MenuMain, false);
            return;
        }
        // Everything of the player who played is saved as it changes; the scene comes back
        // on the other one's folder, as at a start.
        platform::Log::Info("Players: " + DisplayName(p) + " plays");
        // The path must change before the scene loads, because BuildPlayersViews works out the
        // current player from it.
        platform::SetPlayerDataPath(Players::Folder(dataDirectory, p.id));
        platform::SceneManager::LoadScene(0);
    }

    // Prepares the edit view for the player at `index`, or for a new one when there is none. An
    // index past the list falls back to a new player as well.
    void StartEdit(std::optional<size_t> index) {
        editingId.clear();
        typed.clear();
        // A new player starts on the look after the ones in use by count: with three players it is
        // 3, the frog. The remainder wraps round to the first look when there are as many players
        // as looks.
        look = static_cast<int>(players_.size() % platform::kPlayerLooks);
        if (index && *index < players_.size()) {
            editingId = players_[*index].id;
            typed = players_[*index].name;
            look = players_[*index].look;
        }
        newTitle->SetActive(editingId.empty());
        editTitle->SetActive(!editingId.empty());
        // A new player has nothing to remove, and the last one left cannot be removed, so Remove
        // can count on another player to go on with.
        remove->gameObject().SetActive(!editingId.empty() && players_.size() > 1);
        problem->SetText("");
        // The widgets are filled before the view opens, so it never shows the previous player's
        // name or badge.
        ShowEdit();
        menus->OpenView(View::PlayerEdit, false);
    }

    // Reached from the button and from the Enter key. Success goes back a view; a failure stays
    // here with a message and keeps what was typed.
    void Save() {
        const std::optional<std::string> name = platform::CleanPlayerName(typed);
        // Needed although the button is disabled for such names: Enter in OnUpdate calls Save
        // without asking the button.
        if (!name) return;
        std::string error;
        bool ok;
        // An empty id is what marks a new player, so StartEdit must have set it before this runs.
        if (editingId.empty())
            ok = Players::Add(dataDirectory, *name, look, &error).has_value();
        else
            ok = Players::Update(dataDirectory, editingId, *name, look, &error);
        if (!ok) {
            platform::Log::Warning("Players: " + error);
            // The kind of failure is told by how the error text begins. Changing that wording in
            // Players would turn this message into the general one.
            const bool taken = error.rfind("another player", 0) == 0;
            problem->SetText(taken ? Text("player_name_taken", "Another player has this name.")
                                   : Text("player_save_failed", "The player could not be kept."));
            return;
        }
        // The list is read again before leaving, so the badge on the main menu and the name in the
        // top bar follow a changed name or look at once.
        Refresh();
        menus->BackButton();
    }

    // Only fills in and opens the question; nothing is deleted until its Confirm button calls
    // Remove. The player is found by id, so the answer does not depend on the row's position.
    void AskRemove() {
        const auto p = std::find_if(players_.begin(), players_.end(),
                                    [&](const Player& q) { return q.id == editingId; });
        if (p == players_.end()) return;
        removeName->SetText(DisplayName(*p));
        removeDialog->SetActive(true);
    }

    void Remove() {
        // Closed before the attempt, so that a failure's message on the edit view is not hidden
        // behind the dialog.
        removeDialog->SetActive(false);
        std::string error;
        const std::string id = editingId;
        if (!Players::Remove(dataDirectory, id, &error)) {
            platform::Log::Warning("Players: " + error);
            problem->SetText(Text("player_save_failed", "The player could not be kept."));
            return;
        }
        if (id == currentId) {
            // The player who plays is gone: the game goes on with the first one left.
            g_chooserShown = true;
            // Asked after the removal, so that the answer comes from the players who remain. As in
            // Choose, the path is set before the scene loads.
            const std::string next = Players::Last(dataDirectory);
            platform::SetPlayerDataPath(Players::Folder(dataDirectory, next));
            platform::SceneManager::LoadScene(0);
            return;
        }
        // Another player was removed, so the running game keeps its folder and only the list and
        // the badge need renewing.
        Refresh();
        menus->BackButton();
    }

    void PickLook(int i) {
        look = i;
        ShowEdit();
    }

    // The player being edited; empty while a new one is made. It is kept as an id because an index
    // could go stale when the list is read again.
    std::string editingId;
    // The text as typed. CleanPlayerName decides at each ShowEdit whether it can be saved, and
    // Save stores the cleaned form, not this one.
    std::string typed;
    int look = 0;

protected:
    // Takes the keyboard for the name field. Input is handled only while the edit view is open and
    // at rest, so keys pressed during a transition do not reach the name.
    void OnUpdate() override {
        if (!NUMERATE_WIRED(menus) || menus->currentView != View::PlayerEdit || menus->inTransit)
            return;
        // The open question has the keyboard to itself: without this, typing would change the name
        // behind it and Enter could save the player as well.
        if (NUMERATE_WIRED(removeDialog) && removeDialog->activeSelf()) return;
        const platform::InputState& input = platform::Input::state();
        bool changed = false;
        if (!input.text.empty()) {
            // The new text is joined to the old and the whole is filtered in one pass, so the
            // length limit counts both. A paste that is too long is cut at the limit instead of
            // being refused.
            std::string next = typed + input.text;
            // Whole well-formed characters of text only, up to the longest name.
            std::string kept;
            for (size_t i = 0; i < next.size();) {
                const platform::Utf8Sequence s = platform::DecodeUtf8(next, i);
                // Control characters are dropped: those below 0x20, such as a tab, and 0x7F to
                // 0x9F. A typed "A", tab, "b" becomes "Ab", while 0xA0 and above pass.
                if (s.valid && s.code >= 0x20 && !(s.code >= 0x7F && s.code < 0xA0) &&
                    CodePoints(kept) < platform::kMaxPlayerNameCharacters)
                    kept.append(next, i, s.length);
                // Advances past rejected sequences too; otherwise the loop would stay on the first
                // one for good.
                i += s.length;
            }
            // Compared with the old text because a frame may bring only rejected characters. Then
            // nothing changed, and a message on show stays.
            changed = kept != typed;
            typed = kept;
        }
        // Handled after the frame's text, so a letter and Backspace arriving together cancel out.
        if (platform::Input::GetKeyDown(platform::Key::Backspace) && !typed.empty()) {
            DropLast(typed);
            changed = true;
        }
        if (changed) {
            // The message was about the name as it stood before this change.
            problem->SetText("");
            ShowEdit();
        }
        // Enter keeps the player, unless the focus ring is on a control, which Enter presses.
        platform::Engine* engine = platform::Engine::Current();
        // With no engine at hand this is false, and Enter saves.
        const bool ring = engine && engine->canvas().focus().ringShown();
        if (platform::Input::GetKeyDown(platform::Key::Enter) && !ring) Save();
    }

    // Decides each frame whether the top bar names the player: on the three progress views, and on
    // the game and its results only during practice. Because it follows the current view, no code
    // that opens a view has to switch the label.
    void OnLateUpdate() override {
        if (!NUMERATE_WIRED(nameTag && menus)) return;
        const View v = menus->currentView;
        const bool practice = game && game->IsPractice() && (v == View::Game || v == View::Results);
        const bool shown = !tag_.empty() && (v == View::Statistics || v == View::Progress ||
                                             v == View::OverTime || practice);
        // The state is compared first so that SetActive is called only on a change, not every
        // frame.
        if (nameTag->gameObject().activeSelf() != shown) nameTag->gameObject().SetActive(shown);
    }

private:
    // The single place that copies `typed` and `look` to the widgets. Whatever changes either of
    // them must call it, or the Save button and the badges would show the old state.
    void ShowEdit() {
        nameText->SetText(typed);
        hint->gameObject().SetActive(typed.empty());
        // The same test as in Save, so the button is enabled exactly when Save would go on to
        // store something.
        save->interactable = platform::CleanPlayerName(typed).has_value();
        for (size_t i = 0; i < lookButtons.size(); ++i) {
            const bool chosen = static_cast<int>(i) == look;
            // The chosen badge has its full colour and grows from 110 to 126.5 units; the others
            // keep their colour at 0.35 opacity. Size as well as colour marks the choice.
            lookButtons[i]->targetGraphic->color =
                chosen ? kLookColors[i]
                       : Color(kLookColors[i].r, kLookColors[i].g, kLookColors[i].b, 0.35f);
            lookButtons[i]->gameObject().rect().localScale =
                chosen ? platform::Vec3{1.15f, 1.15f, 1} : platform::Vec3{1, 1, 1};
        }
    }

    // Replaced only in Refresh, together with the rows, so a row's index is valid for Choose and
    // StartEdit until the next Refresh.
    std::vector<Player> players_;
    std::string tag_;
    bool narrowed_ = false;
};

// On a panel: the controller refreshes when it shows.
class RefreshOnEnable : public platform::Component {
public:
    PlayersController* controller = nullptr;

protected:
    void OnEnable() override {
        if (NUMERATE_WIRED(controller)) controller->Refresh();
    }
};

// Carries the controller from BuildPlayersViews to WirePlayers, which takes it and clears the
// pointer. The two must therefore run in that order, once each per scene.
PlayersController* g_building = nullptr;  // the controller of the scene being built

// Makes all the rows in advance; Refresh later only shows, hides and fills them. Each click
// captures its slot number by value and looks the player up when pressed, so the buttons need no
// rewiring when the list changes.
void BuildChooser(SceneRefs& refs, PlayersController& c) {
    Scene& s = *refs.scene;
    GameObject& panel = MakePanel(s, refs.views, "Players");
    refs.panel(View::Players) = &panel;
    MakeViewTitle(s, panel, {.text = "Who's playing?", .key = "players_title"});
    PlayersController* self = &c;
    for (size_t i = 0; i < kMaxPlayers; ++i) {
        // The centre of row i. Row 0 lies half a row below kListTop, and each next one is a row
        // height and 24 units lower.
        const float y =
            -(kListTop + kRowHeight / 2 + static_cast<float>(i) * (kRowHeight + kRowGap));
        GameObject& row = MakeObject(s, &panel, "Player_" + std::to_string(i + 1), kTop, {0, y},
                                     {kWidth, kRowHeight});
        PlayersController::Row r;
        r.root = &row;
        // The Edit button is a square of kTouchHeight at the right end; this is what remains after
        // it and one gap.
        const float chooseWidth = kWidth - theme::kTouchHeight - kRowGap;
        r.choose = &MakeButton(s, &row,
                               {.name = "Choose",
                                .caption = "Player",
                                .box = {.anchor = {0, 0.5f},
                                        .position = {chooseWidth / 2, 0},
                                        .size = {chooseWidth, kRowHeight}},
                                .fitMin = 30,
                                .onClick = [self, i] { self->Choose(i); }});
        // These captions show players' names, so they take the names font. BuildPlayersViews must
        // have set it before calling here.
        CaptionOf(*r.choose)->SetFont(c.namesFont);
        r.edit = &MakeButton(s, &row,
                             {.name = "Edit",
                              .caption = core::kGlyphPen,
                              .box = {.anchor = {1, 0.5f},
                                      .position = {-theme::kTouchHeight / 2, 0},
                                      .size = {theme::kTouchHeight, kRowHeight}},
                              .face = theme::kSurface,
                              .onClick = [self, i] { self->StartEdit(i); }});
        c.rows.push_back(r);
    }
    c.add =
        &MakeButton(s, &panel,
                    {.name = "Add",
                     .caption = "Add a player",
                     .key = "players_add",
                     .box = {.anchor = kBottom,
                             .position = {0, theme::kFooterHeight + theme::kGap + kRowHeight / 2},
                             .size = {kWidth, kRowHeight}},
                     .face = theme::kSurface,
                     .fitMin = 30,
                     .onClick = [self] { self->StartEdit(std::nullopt); }});
    panel.AddComponent<RefreshOnEnable>().controller = &c;
}

// Builds the form once for both uses. StartEdit later picks the title, the starting values and
// whether Remove shows.
void BuildEditor(SceneRefs& refs, PlayersController& c) {
    Scene& s = *refs.scene;
    GameObject& panel = MakePanel(s, refs.views, "PlayerEdit");
    refs.panel(View::PlayerEdit) = &panel;
    // Two titles, one shown: a new player's and that of a player changed.
    c.newTitle = &MakeObject(s, &panel, "NewTitle", kCentre, {0, 0}, {1080, 1920});
    MakeViewTitle(s, *c.newTitle, {.text = "New player", .key = "player_new_title"});
    // Each title has its own translation key and its own full-size holder, so StartEdit switches
    // between them with SetActive and never rewrites a text.
    c.editTitle = &MakeObject(s, &panel, "EditTitle", kCentre, {0, 0}, {1080, 1920});
    MakeViewTitle(s, *c.editTitle, {.text = "Edit player", .key = "player_edit_title"});
    PlayersController* self = &c;

    MakeLabel(s, &panel,
              {.name = "NameCaption",
               .text = "Name",
               .key = "player_name",
               .box = {.anchor = kTop, .position = {0, -270}, .size = {kWidth, 60}},
               .fontSize = theme::kCaptionSize,
               .color = theme::kTextSecondary,
               .align = platform::HorizontalAlignment::Left});
    GameObject& field = MakeObject(s, &panel, "Name", kTop, {0, -380}, {kWidth, 140});
    MakeImage(s, &field, "Face", kCentre, {0, 0}, {kWidth, 140}, theme::kSurface,
              theme::kCornerRadius);
    c.nameText = &MakeLabel(s, &field,
                            {.name = "Text",
                             .box = {.size = {kWidth - 80, 120}},
                             .fontSize = theme::kButtonSize,
                             .align = platform::HorizontalAlignment::Left,
                             .fitMin = 30});
    c.nameText->SetFont(c.namesFont);
    // Shares the name's box, so the two must not show together: ShowEdit hides this as soon as
    // anything is typed.
    c.hint = &MakeLabel(s, &field,
                        {.name = "Hint",
                         .text = "Type a name",
                         .key = "player_name_hint",
                         .box = {.size = {kWidth - 80, 120}},
                         .fontSize = theme::kBodySize,
                         .color = theme::kTextSecondary,
                         .align = platform::HorizontalAlignment::Left,
                         .fitMin = 30});
    // Starts without a text. The controller writes it, already translated, when a save or a
    // removal fails, and clears it on the next edit.
    c.problem = &MakeLabel(s, &panel,
                           {.name = "Problem",
                            .key = "",
                            .box = {.anchor = kTop, .position = {0, -500}, .size = {kWidth, 60}},
                            .fontSize = theme::kCaptionSize,
                            .color = theme::kBad});

    // Spreads the badges over the full width. The first centre is 55 units in from the left edge
    // and the last 55 in from the right, with kPlayerLooks - 1 equal steps between them.
    const float step = (kWidth - kLookSize) / (platform::kPlayerLooks - 1);
    for (int i = 0; i < platform::kPlayerLooks; ++i) {
        platform::Button& b = MakeButton(
            s, &panel,
            {.name = "Look_" + std::to_string(i + 1),
             .caption = kAnimals[i],
             .box = {.anchor = kTop,
                     .position = {-kWidth / 2 + kLookSize / 2 + step * static_cast<float>(i), -640},
                     .size = {kLookSize, kLookSize}},
             .face = kLookColors[i],
             .fontSize = 56,
             .captionPadding = {4, 4, 4, 4},
             .onClick = [self, i] { self->PickLook(i); }});
        c.lookButtons.push_back(&b);
    }
    c.save =
        &MakeButton(s, &panel,
                    {.name = "Save",
                     .caption = "Save",
                     .key = "player_save",
                     .box = {.anchor = kTop, .position = {0, -830}, .size = {kWidth, kRowHeight}},
                     .fitMin = 30,
                     .onClick = [self] { self->Save(); }});
    c.remove =
        &MakeButton(s, &panel,
                    {.name = "Remove",
                     .caption = "Remove",
                     .key = "player_remove",
                     .box = {.anchor = kTop, .position = {0, -1010}, .size = {kWidth, kRowHeight}},
                     .face = theme::kBadFace,
                     .fitMin = 30,
                     .onClick = [self] { self->AskRemove(); }});
}

// Built from WirePlayers, since it needs the overlay layer above the views. Cancel, or Escape,
// only hides it; Confirm calls Remove on the player that AskRemove named.
void BuildRemoveQuestion(SceneRefs& refs, PlayersController& c) {
    Scene& s = *refs.scene;
    GameObject& dialog = s.CreateObject("RemovePlayerDialog", refs.overlays);
    dialog.rect().Stretch();
    GameObject* d = &dialog;
    PlayersController* self = &c;
    Dialog built = MakeDialog(
        s, dialog,
        {.cardSize = {840, 720},
         .title = {.name = "Title",
                   .text = "Remove this player?",
                   .key = "player_remove_title",
                   .box = {.anchor = kTop, .position = {0, -100}, .size = {760, 110}},
                   .fontSize = theme::kTitleSize * 0.7f,
                   .fitMin = 36},
         .text = LabelDef{.name = "Text",
                          .text = "Their progress goes with them: the scores, the statistics and "
                                  "the practice history. This cannot be undone.",
                          .key = "player_remove_text",
                          .box = {.anchor = kTop, .position = {0, -340}, .size = {760, 220}},
                          .fontSize = theme::kBodySize * 0.85f,
                          .color = theme::kTextSecondary},
         .buttons = {{.name = "Cancel",
                      .caption = "Cancel",
                      .key = "erase_cancel",
                      .face = theme::kSwitchOff,
                      .fitMin = 30,
                      .shortcut = platform::Key::Escape,
                      .onClick = [d] { d->SetActive(false); }},
                     {.name = "Confirm",
                      .caption = "Remove",
                      .key = "player_remove",
                      .face = theme::kBadFace,
                      .fitMin = 30,
                      .onClick = [self] { self->Remove(); }}},
         .buttonsBottom = 50});
    // Added after MakeDialog because it is placed on the card that call returns. Its lower edge,
    // at -230, meets the top of the text's box, so moving one of them means moving the other.
    c.removeName = &MakeLabel(s, built.card,
                              {.name = "Name",
                               .box = {.anchor = kTop, .position = {0, -190}, .size = {760, 80}},
                               .fontSize = theme::kBodySize,
                               .fitMin = 30});
    c.removeName->SetFont(c.namesFont);
    c.removeDialog = &dialog;
    dialog.SetActive(false);
}

}  // namespace

// The first of two stages: makes the controller and the two panels. What depends on other parts of
// the scene, such as the main menu's switch and the top bar, waits for WirePlayers.
void BuildPlayersViews(SceneRefs& refs) {
    PlayersController& c = refs.systems->AddComponent<PlayersController>();
    g_building = &c;
    c.dataDirectory = platform::PersistentDataPath();
    const std::string folder = platform::PlayerDataPath();
    // The slash at the end keeps a folder whose name merely begins like the root from matching.
    // With a root of "R/", the path "R/3" gives the id "3", while "R2" and "R/3/x" leave the id
    // empty and the game without players.
    const std::string root = Players::Root(c.dataDirectory) + "/";
    if (folder.rfind(root, 0) == 0 && folder.find('/', root.size()) == std::string::npos)
        c.currentId = folder.substr(root.size());
    c.menus = refs.menuController;
    // Must come before the two Build calls, which hand this font to the labels that show names.
    if (auto* assets = refs.systems->GetComponent<LanguageAssets>())
        c.namesFont = assets->namesFont;
    BuildChooser(refs, c);
    BuildEditor(refs, c);
}

// Lets the next scene built ask who plays again; the flag otherwise outlives scene reloads.
void ForgetPlayerChoice() {
    g_chooserShown = false;
}

// The second stage, to be run when the main menu, the top bar and the overlays exist. It finishes
// the controller, then refreshes it for the first time with all its widgets in place.
void WirePlayers(SceneRefs& refs) {
    PlayersController* c = g_building;
    g_building = nullptr;
    if (!NUMERATE_WIRED(c)) return;
    Scene& s = *refs.scene;
    c->game = refs.gameController;
    BuildRemoveQuestion(refs, *c);
    // At the right of the main menu's reduced-motion switch, which gives it room: small, a
    // full touch target, and last but the footer in the keyboard's order, so that the keys
    // that lead from the top of the menu to its drills lead there as before.
    if (GameObject* menu = refs.panel(View::MenuMain))
        if (GameObject* motion = menu->FindChild("ReducedMotion")) {
            ui::MenuController* menus = refs.menuController;
            platform::RectTransform& row = motion->rect();
            // Takes the height of the switch, so the two stay in line wherever the menu puts it.
            const float y = row.anchoredPosition.y;
            c->menuButton =
                &MakeButton(s, menu,
                            {.name = "Player",
                             .caption = core::kGlyphUser,
                             .box = {.anchor = kTop,
                                     .position = {kWidth / 2 - theme::kTouchHeight / 2, y},
                                     .size = {theme::kTouchHeight, theme::kTouchHeight}},
                             .face = theme::kSurface,
                             .fontSize = 64,
                             .captionPadding = {4, 4, 4, 4},
                             .onClick = [menus] { menus->OpenView(View::Players, false); }});
            // Only remembered here. RefreshBadge narrows the switch, and only when there is a
            // current player, so without players the switch keeps its full width.
            c->motionRow = &row;
        }
    // The name of the player under the view's title, at the top bar's lower edge, clear of
    // the buttons at its sides.
    if (NUMERATE_WIRED(refs.chrome)) {
        // The box is 36 units high and its centre 18 above the bar's lower edge, so it ends
        // exactly on that edge.
        c->nameTag = &MakeLabel(s, refs.chrome,
                                {.name = "PlayerName",
                                 .box = {.anchor = kTop,
                                         .position = {0, -theme::kTopBarHeight + 18},
                                         .size = {400, 36}},
                                 .fontSize = 30,
                                 .color = theme::kTextSecondary,
                                 .fitMin = 20});
        c->nameTag->SetFont(c->namesFont);
        c->nameTag->gameObject().SetActive(false);
    }
    // Has to follow the button and the name tag, which it fills, and precede the test below, which
    // counts the players it has read.
    c->Refresh();
    // With more than one player, the game asks who plays before the main menu, once a run.
    if (c->active() && !g_chooserShown && c->PlayerCount() > 1 &&
        NUMERATE_WIRED(refs.menuController)) {
        // Set as the question is scheduled, not when it is answered, so a scene reload in between
        // does not bring it back.
        g_chooserShown = true;
        refs.menuController->startView = View::Players;
    }
}

}  // namespace numerate::scene
