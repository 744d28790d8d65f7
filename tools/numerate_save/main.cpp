// numerate-save: the maintainer's command for a player's save file.
//   numerate-save dump FILE               every member as name=value, in member order
//   numerate-save defaults FILE           writes the save of defaults that a reset writes
//   numerate-save set FILE name=value...  changes members and writes the file back
//   numerate-save --help | --version
// Exit status: 0 done, 1 bad usage, a bad assignment or a failed write, 2 a file that cannot
// be read (the reader's message goes to standard error) or a folder that does not exist.
// Anything but a regular file, or a file over 1 MiB, is refused unread, as the game does.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "persist/data_file_codec.h"
#include "persist/data_file_text.h"
#include "platform/app_paths.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/players.h"
#include "platform/prefs.h"
#include "platform/version.h"

using namespace numerate;

namespace {

constexpr const char* kUsage =
    "usage: numerate-save dump FILE | --player NAME\n"
    "       numerate-save defaults FILE | --player NAME\n"
    "       numerate-save set FILE | --player NAME name=value...\n"
    "       numerate-save players\n"
    "       numerate-save --help | --version\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 1;
}

bool Load(const std::string& path, persist::DataFile& file) {
    std::string error;
    std::optional<std::string> bytes =
        platform::ReadFile(path, &error, platform::kMaxDataFileBytes);
    if (!bytes) {
        std::fprintf(stderr, "%s\n",
                     error.empty() ? ("cannot read " + path).c_str() : error.c_str());
        return false;
    }
    std::optional<persist::DataFile> decoded = persist::DecodeDataFile(*bytes, &error);
    if (!decoded) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    file = std::move(*decoded);
    return true;
}

int Store(const std::string& path, const persist::DataFile& file) {
    std::string error;
    if (!platform::WriteFileAtomic(path, persist::EncodeDataFile(file), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

namespace {
int Run(const std::vector<std::string>& args);
}

int main(int argc, char** argv) {
    const std::vector<std::string> args = platform::CommandLineArguments(argc, argv);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        std::fputs(
            "\n"
            "Inspects or repairs a save file of Numerate (gameData.dat in its data directory):\n"
            "  dump      prints every member as name=value, in member order\n"
            "  defaults  writes the save a reset writes (the best score from the preferences\n"
            "            beside FILE)\n"
            "  set       changes members (best_score=12, TotalSums.add=3) and writes the file\n"
            "            back atomically\n"
            "  players   lists the players of the data directory: id, a tab, the name, and a\n"
            "            tab and 'last' after the one who played last\n"
            "--player NAME in place of FILE: the save file of the player called NAME (a name\n"
            "or an id) in the data directory\n"
            "\n"
            "exit status: 0 done, 1 bad usage, a bad assignment or a failed write, 2 a file\n"
            "that cannot be read or a folder that does not exist\n",
            stdout);
        return 0;
    }
    if (args.size() == 1 && (args[0] == "--version" || args[0] == "-V")) {
        std::printf("numerate-save %s\n", std::string(platform::ProjectVersion()).c_str());
        return 0;
    }
    if (args.size() == 1 && args[0] == "players") {
        std::fputs(platform::Players::ListText(platform::DefaultPersistentDataPath()).c_str(),
                   stdout);
        return 0;
    }
    if (args.size() < 2) return Usage();
    const std::string& command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (rest[0] == "--player") {
        if (rest.size() < 2 || rest[1].empty()) return Usage();
        std::string error;
        const std::string folder =
            platform::Players::FolderOf(platform::DefaultPersistentDataPath(), rest[1], &error);
        if (folder.empty()) {
            std::fprintf(stderr, "numerate-save: %s\n", error.c_str());
            return 2;
        }
        rest.erase(rest.begin());
        rest[0] = folder + "/gameData.dat";
    }
    std::vector<std::string> expanded{command};
    expanded.insert(expanded.end(), rest.begin(), rest.end());
    return Run(expanded);
}

namespace {
int Run(const std::vector<std::string>& args) {
    const std::string& command = args[0];
    const std::string& path = args[1];

    if (command == "dump" && args.size() == 2) {
        persist::DataFile file;
        if (!Load(path, file)) return 2;
        for (const std::string& line : persist::DataFileLines(file))
            std::printf("%s\n", line.c_str());
        return 0;
    }
    if (command == "defaults" && args.size() == 2) {
        // The best score of a reset comes from the player preferences kept beside the save.
        std::filesystem::path dir = std::filesystem::absolute(path).parent_path();
        // Never a folder made on the way: a mistyped path would hide the file where no game looks.
        if (!platform::DirectoryExists(dir.string())) {
            std::fprintf(stderr, "numerate-save: the folder %s does not exist\n",
                         dir.string().c_str());
            return 2;
        }
        platform::SetPersistentDataPath(dir.string());
        return Store(path, persist::DefaultDataFile(platform::Prefs::GetInt("bestScore", 0)));
    }
    if (command == "set" && args.size() >= 3) {
        persist::DataFile file;
        if (!Load(path, file)) return 2;
        for (size_t i = 2; i < args.size(); ++i) {
            std::string error;
            if (!persist::SetDataFileField(file, args[i], &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
        }
        return Store(path, file);
    }
    return Usage();
}
}  // namespace
