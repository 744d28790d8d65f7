// Players of a data directory: what a name may be, and adding, renaming, finding and
// removing players, whose names never become paths.
#include "platform/players.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

namespace numerate::platform {
namespace {

using numerate::testing::TempDir;
namespace fs = std::filesystem;

// Name cleaning is checked by itself as a table of inputs, while the fixture tests below run the
// player operations against a real temporary directory. Those tests call EnsureLayout first,
// because it creates player "1" and clears what an interrupted run left behind. What Add returns,
// above all the id, then leads to the player's folder, and List, Find and Last show what the
// directory holds after each change.
TEST(PlayerName, IsTrimmedTextOfAtMost24Characters) {
    struct Case {
        std::string typed;
        // No value means the name is refused, which is how an all-blank name comes out, not as an
        // empty string.
        std::optional<std::string> kept;
    };
    // The limit counts characters, not bytes: 24 Chinese characters take 72 bytes in UTF-8 and
    // pass, while a 25th is refused. The embedded nul needs its explicit length of 6, since the
    // literal alone would end at "nul", an acceptable name.
    const Case cases[] = {
        {"  Ana  ", "Ana"},
        {"Zoë", "Zoë"},
        {"Мария-Луиза", "Мария-Луиза"},
        {"小明", "小明"},
        {"../../etc/passwd", "../../etc/passwd"},  // text only: the folder is the id
        {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx"},
        {"abcdefghijklmnopqrstuvwxy", std::nullopt},
        {"一二三四五六七八九十一二三四五六七八九十一二三四",
         "一二三四五六七八九十一二三四五六七八九十一二三四"},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五", std::nullopt},
        {"", std::nullopt},
        {"    ", std::nullopt},
        {"a\nb", std::nullopt},
        {"tab\there", std::nullopt},
        {std::string("nul\0in", 6), std::nullopt},
        {"\xC3\x28", std::nullopt},      // not UTF-8
        {"\xED\xA0\x80", std::nullopt},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(CleanPlayerName(c.typed), c.kept) << c.typed;
}

class PlayersTest : public ::testing::Test {
protected:
    // The echo setting is static, so it outlasts this object; the destructor turns it back on for
    // the tests that follow.
    PlayersTest() { Log::SetEcho(false); }
    ~PlayersTest() override { Log::SetEcho(true); }
    TempDir dir;
    LogCapture log;
};

TEST_F(PlayersTest, AddRenameFindAndRemove) {
    ASSERT_TRUE(Players::EnsureLayout(dir.path()));
    const auto ana = Players::Add(dir.path(), "Ana", 3);
    ASSERT_TRUE(ana);
    const auto ben = Players::Add(dir.path(), " Ben ", 12);  // a look out of range is clamped
    ASSERT_TRUE(ben);
    EXPECT_EQ(ben->name, "Ben");
    EXPECT_EQ(ben->look, kPlayerLooks - 1);
    std::string error;
    EXPECT_FALSE(Players::Add(dir.path(), "Ana", 0, &error));
    EXPECT_NE(error.find("Ana"), std::string::npos);
    EXPECT_FALSE(Players::Add(dir.path(), "\n", 0));

    // Three, not two: EnsureLayout made player "1" before Ana and Ben were added, and the refused
    // adds left no entry.
    const auto list = Players::List(dir.path());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, "1");
    EXPECT_EQ(list[1].name, "Ana");
    EXPECT_EQ(list[1].look, 3);
    EXPECT_TRUE(fs::is_directory(Players::Folder(dir.path(), ana->id)));

    // Find takes a name or an id, so both lookups must reach the same player.
    EXPECT_EQ(Players::Find(dir.path(), "Ben")->id, ben->id);
    EXPECT_EQ(Players::Find(dir.path(), ben->id)->name, "Ben");
    EXPECT_FALSE(Players::Find(dir.path(), "Cleo"));

    EXPECT_FALSE(Players::Update(dir.path(), ben->id, "Ana", 0));  // taken
    ASSERT_TRUE(Players::Update(dir.path(), ben->id, "Benjamín", 5));
    EXPECT_EQ(Players::Find(dir.path(), "Benjamín")->look, 5);
    EXPECT_TRUE(Players::Update(dir.path(), ben->id, "Benjamín", 5));  // its own name again

    // Last has to point at Ana before she is removed, otherwise the fallback to "1" below would
    // prove nothing.
    Players::SetLast(dir.path(), ana->id);
    EXPECT_EQ(Players::Last(dir.path()), ana->id);
    ASSERT_TRUE(Players::Remove(dir.path(), ana->id));
    EXPECT_FALSE(fs::exists(Players::Folder(dir.path(), ana->id)));
    EXPECT_EQ(Players::Last(dir.path()), "1");  // the last player gone: the first one
    // An id is not given again while its folder could be on its way out.
    const auto cleo = Players::Add(dir.path(), "Cleo", 0);
    ASSERT_TRUE(cleo);
    EXPECT_NE(cleo->id, ana->id);
    // Cleo and Ben go first so that "1" is the only player left, the one case in which Remove must
    // refuse.
    ASSERT_TRUE(Players::Remove(dir.path(), cleo->id));
    ASSERT_TRUE(Players::Remove(dir.path(), ben->id));
    EXPECT_FALSE(Players::Remove(dir.path(), "1", &error));  // the only one
    EXPECT_EQ(Players::List(dir.path()).size(), 1u);
}

TEST_F(PlayersTest, AnInterruptedRemovalOrAddIsFinishedAtTheNextStart) {
    ASSERT_TRUE(Players::EnsureLayout(dir.path()));
    const auto ana = Players::Add(dir.path(), "Ana", 1);
    ASSERT_TRUE(ana);
    // A save inside makes the folder non-empty, so the cleanup has to delete contents as well as
    // the folder.
    WriteFileAtomic(Players::Folder(dir.path(), ana->id) + "/gameData.dat", "save");
    // Killed between the rename that takes Ana out of the list and the removal of her files.
    fs::rename(Players::Folder(dir.path(), ana->id),
               Players::Folder(dir.path(), ana->id) + ".removing");
    // The other half-done step: an add that stopped while its folder still had the ".adding"
    // suffix.
    fs::create_directory(Players::Root(dir.path()) + "/9.adding");
    // Both leftovers are still on disk here, yet List counts only player "1"; the second
    // EnsureLayout is what deletes them.
    EXPECT_EQ(Players::List(dir.path()).size(), 1u);
    ASSERT_TRUE(Players::EnsureLayout(dir.path()));
    EXPECT_FALSE(fs::exists(Players::Folder(dir.path(), ana->id) + ".removing"));
    EXPECT_FALSE(fs::exists(Players::Root(dir.path()) + "/9.adding"));
}

TEST_F(PlayersTest, ADamagedPlayerFileStillListsThePlayerAndTheirProgress) {
    ASSERT_TRUE(Players::EnsureLayout(dir.path()));
    const auto ana = Players::Add(dir.path(), "Ana", 2);
    ASSERT_TRUE(ana);
    const std::string file = Players::Folder(dir.path(), ana->id) + "/player.txt";
    // An empty file, a control character with a look that is no number, and bytes that are not
    // UTF-8. Each time Ana keeps her place and id, which come from the folder, and her look falls
    // from 2 to 0.
    for (const char* bytes : {"", "name=a\nb\x01\nlook=x\n", "\xff\xfe"}) {
        WriteFileAtomic(file, bytes);
        const auto list = Players::List(dir.path());
        ASSERT_EQ(list.size(), 2u) << bytes;
        EXPECT_EQ(list[1].id, ana->id);
        EXPECT_EQ(list[1].look, 0);
    }
    // The file must go first, as a directory cannot be created under a name already taken by a
    // file.
    fs::remove(file);
    fs::create_directory(file);  // a folder where the file is expected
    EXPECT_EQ(Players::List(dir.path()).size(), 2u);
}

TEST_F(PlayersTest, AllPlayerFoldersRemovedByHandGiveAFreshFirstPlayer) {
    ASSERT_TRUE(Players::EnsureLayout(dir.path()));
    // Player "1" is the only one here, so this empties the list in a way Remove would refuse.
    fs::remove_all(Players::Folder(dir.path(), "1"));
    ASSERT_TRUE(Players::EnsureLayout(dir.path()));
    ASSERT_EQ(Players::List(dir.path()).size(), 1u);
}

}  // namespace
}  // namespace numerate::platform
