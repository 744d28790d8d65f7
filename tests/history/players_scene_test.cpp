// Players in the real scene: a family of four on one data folder (named in several scripts)
// takes turns between drills, and each one's save file, preferences and history change only
// while that one plays; names are typed on the keyboard; removing a player asks first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/view.h"
#include "engine/canvas.h"
#include "engine/focus.h"
#include "engine/label.h"
#include "i18n/language.h"
#include "i18n/multi_text.h"
#include "persist/data_file_codec.h"
#include "platform/app_paths.h"
#include "platform/files.h"
#include "platform/players.h"
#include "platform/prefs.h"
#include "tests/history/history_db.h"
#include "tests/history/history_wait.h"
#include "tests/support/scene_fixture.h"
#include "ui/menu_controller.h"

namespace numerate::testing {
namespace {

namespace fs = std::filesystem;
using core::View;
using platform::Key;
using platform::Players;

std::map<std::string, std::string> Tree(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[fs::relative(e.path(), folder).string()] =
                platform::ReadFile(e.path().string()).value_or("<unreadable>");
    return files;
}

class PlayersScene : public SceneFixture {
protected:
    void SetUp() override {
        // A data folder whose name is not ASCII.
        data = dataDir.File("данные é 🙂 数据");
        platform::SetPersistentDataPath(data);
        platform::Prefs::Reload();
        ASSERT_TRUE(Players::EnsureLayout(data));
        ASSERT_TRUE(Players::Update(data, "1", "Sam", 0));
        for (const auto& [name, look] : {std::pair{"Ана", 1}, {"Zoë", 2}, {"小明", 3}})
            ASSERT_TRUE(Players::Add(data, name, look));
        platform::SetPlayerDataPath(Players::StartFolder(data, true));
        StartScene();
        Settle();
    }
    ui::MenuController& menus() { return *ui::MenuController::Instance(); }
    View view() { return menus().currentView; }
    void Settle() {
        for (int i = 0; i < 60 && menus().inTransit; ++i) Frames(1);
        Frames(2);
    }
    void Press(const std::string& path) {
        Click(path);
        Frames(1);  // a switch of players reloads the scene at the frame's end
        Settle();
    }
    std::string Folder(const std::string& id) { return Players::Folder(data, id); }
    std::string Text(const std::string& path) {
        return Object(path).GetComponent<platform::LabelBase>()->text();
    }
    // Back to the main menu, as a player would go.
    void Home() {
        for (int i = 0; i < 6 && view() != View::MenuMain; ++i) {
            drive.Key(Key::Escape);
            Settle();
        }
        ASSERT_EQ(view(), View::MenuMain);
    }
    void PlayTimedGame() {
        Press("Canvas/Views/MenuMain/TimedGame");
        Press("Canvas/Views/MenuGame/Start");
        Seconds(30);  // the bar runs out
        Settle();
        ASSERT_EQ(view(), View::Statistics);
        WaitForHistory(scene());
    }
    persist::DataFile Save(const std::string& id) {
        auto bytes = platform::ReadFile(Folder(id) + "/gameData.dat");
        EXPECT_TRUE(bytes) << id;
        return persist::DecodeDataFile(bytes.value_or(""), nullptr).value_or(persist::DataFile{});
    }
    long long GameSessions(const std::string& id) {
        // A copy: the test reads without changing the player's files.
        TempDir copy;
        for (const auto& [name, bytes] : Tree(Folder(id)))
            if (name.starts_with("history.sqlite3"))
                platform::WriteFileAtomic(copy.File(name), bytes);
        if (!fs::exists(copy.File("history.sqlite3"))) return 0;
        Db db(copy.File("history.sqlite3"));
        return db.Int("SELECT count(*) FROM sessions WHERE kind = 'game'");
    }

    std::string data;
};

TEST_F(PlayersScene, AFamilyOfFourTakesTurnsAndEachChangesOnlyTheirOwnFiles) {
    // Several players: the game asks who plays before the main menu.
    ASSERT_EQ(view(), View::Players);
    EXPECT_EQ(Text("Canvas/Views/Players/Player_2/Choose/Label").find("Ана") != std::string::npos,
              true);
    const std::vector<platform::Player> family = Players::List(data);
    ASSERT_EQ(family.size(), 4u);
    const int turns[] = {2, 1, 2, 4, 3, 2};
    std::map<std::string, int> games;
    std::map<std::string, bool> motionSwitched;
    for (int row : turns) {
        const platform::Player& p = family[static_cast<size_t>(row - 1)];
        SCOPED_TRACE(p.name);
        if (view() != View::Players) {
            Home();
            Press("Canvas/Views/MenuMain/Player");
        }
        ASSERT_EQ(view(), View::Players);
        Press("Canvas/Views/Players/Player_" + std::to_string(row) + "/Choose");
        ASSERT_EQ(view(), View::MenuMain);
        ASSERT_EQ(platform::PlayerDataPath(), Folder(p.id));
        EXPECT_EQ(Players::Last(data), p.id);
        // The others' files rest, byte for byte, while this one plays.
        std::map<std::string, std::map<std::string, std::string>> others;
        for (const platform::Player& o : family)
            if (o.id != p.id) others[o.id] = Tree(Folder(o.id));
        if (!motionSwitched[p.id]) {
            Press("Canvas/Views/MenuMain/ReducedMotion");  // a preference of this player's
            motionSwitched[p.id] = true;
        }
        PlayTimedGame();
        ++games[p.id];
        // The statistics say whose they are.
        EXPECT_TRUE(Object("Canvas/Chrome/PlayerName").activeInHierarchy());
        EXPECT_NE(Text("Canvas/Chrome/PlayerName").find(p.name), std::string::npos);
        Home();
        EXPECT_FALSE(Object("Canvas/Chrome/PlayerName").activeInHierarchy());
        Press("Canvas/Views/MenuMain/Progress");
        EXPECT_NE(Text("Canvas/Chrome/PlayerName").find(p.name), std::string::npos);
        Press("Canvas/Views/Progress/OverTime");
        EXPECT_NE(Text("Canvas/Chrome/PlayerName").find(p.name), std::string::npos);
        Home();
        for (const auto& [id, files] : others) EXPECT_EQ(Tree(Folder(id)), files) << id;
    }
    Press("Canvas/Views/MenuMain/Player");
    Press("Canvas/Views/Players/Player_1/Choose");  // the last switch closes Zoë's history
    for (const platform::Player& p : family) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(Save(p.id).games_played, games[p.id]);
        EXPECT_EQ(GameSessions(p.id), games[p.id]);
        const auto prefs = platform::ReadFile(Folder(p.id) + "/prefs.txt");
        EXPECT_EQ(prefs.has_value() && prefs->find("reduced_motion=1") != std::string::npos,
                  motionSwitched[p.id])
            << prefs.value_or("");
    }
    // Nothing at the top of the data folder but what the device shares.
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_FALSE(platform::IsPlayerFileName(e.path().filename().string()))
            << e.path().filename();
}

TEST_F(PlayersScene, ANameIsTypedOnTheKeyboardAndRemovingAPlayerAsksFirst) {
    drive.Key(Key::Escape);  // no choice: the last player plays on
    Settle();
    ASSERT_EQ(view(), View::MenuMain);
    EXPECT_EQ(platform::PlayerDataPath(), Folder("1"));
    Press("Canvas/Views/MenuMain/Player");
    Press("Canvas/Views/Players/Add");
    ASSERT_EQ(view(), View::PlayerEdit);
    auto& save = Get<platform::Button>("Canvas/Views/PlayerEdit/Save");
    EXPECT_FALSE(save.interactable);  // no name yet
    drive.Type("  Mi");
    drive.Type("ax");
    drive.Key(Key::Backspace);
    drive.Key(Key::Backspace);
    drive.Type("a ");
    EXPECT_EQ(Text("Canvas/Views/PlayerEdit/Name/Text"), "  Mia ");
    EXPECT_TRUE(save.interactable);
    drive.Type("\b");  // a control character is not text
    EXPECT_EQ(Text("Canvas/Views/PlayerEdit/Name/Text"), "  Mia ");
    Press("Canvas/Views/PlayerEdit/Look_6");
    drive.Key(Key::Enter);
    Settle();
    ASSERT_EQ(view(), View::Players);
    const auto mia = Players::Find(data, "Mia");
    ASSERT_TRUE(mia);
    EXPECT_EQ(mia->look, 5);
    EXPECT_NE(Text("Canvas/Views/Players/Player_5/Choose/Label").find("Mia"), std::string::npos);

    // A second Mia, and a name too long for the field.
    Press("Canvas/Views/Players/Add");
    drive.Type("Mia");
    drive.Key(Key::Enter);
    EXPECT_EQ(view(), View::PlayerEdit);
    EXPECT_EQ(Text("Canvas/Views/PlayerEdit/Problem"), "Another player has this name.");
    drive.Type("ちゃん-abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(Text("Canvas/Views/PlayerEdit/Name/Text"),
              "Miaちゃん-abcdefghijklmnopq");  // 24 characters
    EXPECT_EQ(Text("Canvas/Views/PlayerEdit/Problem"), "");
    drive.Key(Key::Escape);
    Settle();
    EXPECT_EQ(Players::List(data).size(), 5u);

    // Removing asks, says what goes, and Cancel keeps everything.
    ASSERT_TRUE(platform::WriteFileAtomic(Folder(mia->id) + "/gameData.dat", "progress"));
    Press("Canvas/Views/Players/Player_5/Edit");
    Press("Canvas/Views/PlayerEdit/Remove");
    ASSERT_TRUE(Object("Canvas/Overlays/RemovePlayerDialog").activeInHierarchy());
    EXPECT_EQ(Text("Canvas/Overlays/RemovePlayerDialog/Card/Name"), "Mia");
    drive.Key(Key::Escape);  // Cancel
    Settle();
    EXPECT_FALSE(Object("Canvas/Overlays/RemovePlayerDialog").activeInHierarchy());
    EXPECT_TRUE(fs::exists(Folder(mia->id) + "/gameData.dat"));
    Press("Canvas/Views/PlayerEdit/Remove");
    Press("Canvas/Overlays/RemovePlayerDialog/Card/Confirm");
    EXPECT_FALSE(Players::Find(data, "Mia"));
    EXPECT_FALSE(fs::exists(Folder(mia->id)));
    EXPECT_EQ(view(), View::Players);

    // The player who plays removed: the game goes on with the first one left.
    Press("Canvas/Views/Players/Player_1/Edit");
    Press("Canvas/Views/PlayerEdit/Remove");
    Press("Canvas/Overlays/RemovePlayerDialog/Card/Confirm");
    EXPECT_FALSE(fs::exists(Folder("1")));
    EXPECT_EQ(platform::PlayerDataPath(), Folder(Players::List(data).front().id));
    EXPECT_EQ(view(), View::MenuMain);
}

// Tab moves the ring to the control named `name` under the view shown; Enter presses it.
TEST_F(PlayersScene, TheKeyboardAloneChoosesAndSwitchesPlayers) {
    const auto tabTo = [&](const std::string& path) {
        platform::GameObject* target = &Object(path);
        for (int i = 0; i < 40; ++i) {
            drive.Key(Key::Tab);
            auto& focus = engine->canvas().focus();
            if (focus.ringShown() && &focus.focused()->gameObject() == target) return true;
        }
        return false;
    };
    ASSERT_EQ(view(), View::Players);
    ASSERT_TRUE(tabTo("Canvas/Views/Players/Player_3/Choose"));
    drive.Key(Key::Enter);
    Frames(1);
    Settle();
    EXPECT_EQ(view(), View::MenuMain);
    EXPECT_EQ(platform::PlayerDataPath(), Folder(Players::List(data)[2].id));
    ASSERT_TRUE(tabTo("Canvas/Views/MenuMain/Player"));
    drive.Key(Key::Enter);
    Settle();
    EXPECT_EQ(view(), View::Players);
    // The player who plays again: no reload, the main menu.
    ASSERT_TRUE(tabTo("Canvas/Views/Players/Player_3/Choose"));
    drive.Key(Key::Enter);
    Settle();
    EXPECT_EQ(view(), View::MenuMain);
}

TEST_F(PlayersScene, ThePlayerButtonSitsBesideTheMotionSwitchAndComesLastButTheFooter) {
    Home();
    ExpectApart({"Canvas/Views/MenuMain/Progress", "Canvas/Views/MenuMain/ReducedMotion",
                 "Canvas/Views/MenuMain/Player", "Canvas/Chrome/Footer/Sound"},
                "Canvas");
    auto& button = Get<platform::Button>("Canvas/Views/MenuMain/Player");
    EXPECT_TRUE(engine->canvas().TakesPress(scene(), button));
    EXPECT_GE(R("Canvas/Views/MenuMain/Player").h, 140.0f);
    // The keys from the top of the menu to its drills are those of a game without players.
    const auto order = engine->canvas().focus().Order(engine->canvas(), scene());
    std::vector<std::string> names;
    for (auto* control : order) names.push_back(control->gameObject().name());
    const auto at = [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) - names.begin();
    };
    EXPECT_EQ(at("Exit"), 0);
    EXPECT_EQ(at("TimedGame"), 1);
    EXPECT_EQ(at("Player"), at("ReducedMotion") + 1);
    EXPECT_EQ(at("Sound"), at("Player") + 1);
    // The narrower switch still holds its caption in every language.
    auto& caption = *Object("Canvas/Views/MenuMain/ReducedMotion")
                         .GetComponentInChildren<platform::LabelBase>();
    for (const i18n::LanguageUnit& unit : i18n::Language::instance->LanguageUnits) {
        i18n::Language::instance->SetLanguage(unit.language);
        Frames(1);
        caption.ForceMeshUpdate();
        for (const auto& line : caption.textInfo().lineInfo)
            EXPECT_LE(line.width, caption.rect().LocalRect().w + 0.5f) << unit.name;
    }
}

TEST_F(PlayersScene, ThePlayersViewsLabelsFitInEveryLanguage) {
    Press("Canvas/Views/Players/Player_2/Edit");
    Object("Canvas/Overlays/RemovePlayerDialog").SetActive(true);
    std::vector<i18n::MultiText*> labels;
    for (const char* root :
         {"Canvas/Views/Players", "Canvas/Views/PlayerEdit", "Canvas/Overlays/RemovePlayerDialog"})
        for (platform::Component* c : scene().components())
            if (auto* t = dynamic_cast<i18n::MultiText*>(c))
                for (auto* o = &t->gameObject(); o; o = o->parent())
                    if (o == &Object(root) && !t->text_key.empty()) labels.push_back(t);
    ASSERT_GE(labels.size(), 8u);
    i18n::Language& language = *i18n::Language::instance;
    for (const i18n::LanguageUnit& unit : language.LanguageUnits) {
        language.SetLanguage(unit.language);
        Frames(1);
        for (i18n::MultiText* t : labels) {
            auto& label = *t->gameObject().GetComponent<platform::LabelBase>();
            label.ForceMeshUpdate();
            SCOPED_TRACE(unit.name + ": " + t->text_key + " \"" + label.text() + "\"");
            EXPECT_NE(label.text(), "");
            const auto r = label.rect().LocalRect();
            for (const auto& line : label.textInfo().lineInfo) EXPECT_LE(line.width, r.w + 0.5f);
            EXPECT_LE(label.textInfo().preferredHeight, r.h + 0.5f);
        }
    }
}

}  // namespace
}  // namespace numerate::testing
