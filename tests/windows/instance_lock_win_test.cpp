// The single-instance lock between two processes on Windows: a lock another process holds
// is seen as held elsewhere, and goes when that process ends, however it ends.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/app_paths.h"
#include "platform/instance_lock.h"
#include "platform/win/wide.h"
#include "tests/support/temp_dir.h"

using numerate::platform::InstanceLock;
using Outcome = numerate::platform::InstanceLock::Outcome;
namespace win = numerate::platform::win;

namespace {

// tests/windows/lock_holder.cpp, started on a folder, with pipes on its stdin and stdout.
class Holder {
public:
    explicit Holder(const std::string& folder) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE childIn = nullptr, childOut = nullptr;
        ::CreatePipe(&childIn, &in_, &inherit, 0);
        ::CreatePipe(&out_, &childOut, &inherit, 0);
        ::SetHandleInformation(in_, HANDLE_FLAG_INHERIT, 0);
        ::SetHandleInformation(out_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = childIn;
        start.hStdOutput = childOut;
        start.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        const std::string program =
            numerate::platform::ProgramDirectory() + "/numerate_lock_holder.exe";
        std::wstring line = win::Wide("\"" + program + "\" \"" + folder + "\"");
        started_ = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                    nullptr, &start, &process_);
        ::CloseHandle(childIn);
        ::CloseHandle(childOut);
    }
    ~Holder() {
        Close();
        if (started_) {
            ::WaitForSingleObject(process_.hProcess, 10000);
            ::CloseHandle(process_.hProcess);
            ::CloseHandle(process_.hThread);
        }
        ::CloseHandle(out_);
    }

    bool started() const { return started_; }
    // Its one line: what came of its lock.
    std::string Said() {
        std::string text;
        char c;
        DWORD n = 0;
        while (::ReadFile(out_, &c, 1, &n, nullptr) && n == 1 && c != '\n')
            if (c != '\r') text += c;
        return text;
    }
    // Closes its stdin and waits for it to end.
    void Finish() {
        Close();
        ::WaitForSingleObject(process_.hProcess, 10000);
    }
    void Kill() {
        ::TerminateProcess(process_.hProcess, 9);
        ::WaitForSingleObject(process_.hProcess, 10000);
    }

private:
    void Close() {
        if (in_) ::CloseHandle(in_);
        in_ = nullptr;
    }
    HANDLE in_ = nullptr, out_ = nullptr;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// A folder name beyond ASCII, as a user's data folder can have.
const char kFolder[] = "/\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0 \xF0\x9F\x99\x82";

TEST(WindowsLock, ALockHeldByAnotherProcessIsHeldElsewhereUntilItEnds) {
    numerate::testing::TempDir dir;
    const std::string folder = dir.path() + kFolder;
    ASSERT_TRUE(::CreateDirectoryW(win::Wide(folder).c_str(), nullptr));
    for (const bool kill : {false, true}) {
        Holder holder(folder);
        ASSERT_TRUE(holder.started());
        ASSERT_EQ(holder.Said(), "held");
        EXPECT_EQ(InstanceLock::Acquire(folder).outcome(), Outcome::HeldElsewhere);
        if (kill)
            holder.Kill();  // a process that dies lets go too
        else
            holder.Finish();
        InstanceLock mine = InstanceLock::Acquire(folder);
        EXPECT_EQ(mine.outcome(), Outcome::Held) << (kill ? "killed" : "ended");
    }
}

TEST(WindowsLock, ALockThisProcessHoldsKeepsAnotherOutAndGoesWithTheObject) {
    numerate::testing::TempDir dir;
    const std::string folder = dir.path() + kFolder;
    ASSERT_TRUE(::CreateDirectoryW(win::Wide(folder).c_str(), nullptr));
    {
        InstanceLock mine = InstanceLock::Acquire(folder);
        ASSERT_EQ(mine.outcome(), Outcome::Held);
        InstanceLock moved = std::move(mine);  // the lock moves with the object
        Holder holder(folder);
        ASSERT_TRUE(holder.started());
        EXPECT_EQ(holder.Said(), "elsewhere");
    }
    Holder holder(folder);
    ASSERT_TRUE(holder.started());
    EXPECT_EQ(holder.Said(), "held");
}

// A second start asks the running game to raise its window, through the folder's pipe,
// however the folder is spelt.
TEST(WindowsLock, ASecondStartAsksTheHolderToRaiseItsWindow) {
    numerate::testing::TempDir dir;
    const std::string folder = dir.path() + kFolder;
    ASSERT_TRUE(::CreateDirectoryW(win::Wide(folder).c_str(), nullptr));
    std::string otherSpelling = folder + "/";
    for (char& c : otherSpelling) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    {
        Holder holder(folder);
        ASSERT_TRUE(holder.started());
        ASSERT_EQ(holder.Said(), "held");
        for (const std::string& asked : {folder, otherSpelling}) {
            EXPECT_TRUE(InstanceLock::AskHolderToRaise(asked)) << asked;
            EXPECT_EQ(holder.Said(), "raised") << asked;
        }
        // Another folder's game is not this one.
        EXPECT_FALSE(InstanceLock::AskHolderToRaise(dir.path()));
        holder.Finish();
    }
    EXPECT_FALSE(InstanceLock::AskHolderToRaise(folder, 200));  // nobody is left to ask
}

TEST(WindowsLock, AFolderThatIsNotThereLeavesTheGameWithoutALock) {
    numerate::testing::TempDir dir;
    std::string error;
    EXPECT_EQ(InstanceLock::Acquire(dir.File("missing"), &error).outcome(), Outcome::Unavailable);
    EXPECT_NE(error.find("open " + dir.File("missing") + "/numerate.lock: "), std::string::npos)
        << error;
}

}  // namespace
