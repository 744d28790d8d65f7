// Starts a program as a console's shell starts a windowed one: with no standard handles of
// its own (so it prints only by attaching to this console), waits for it and returns its exit
// status. For the check that numerate.exe --help and --version print in the console they were
// typed in (scripts/windows-test.sh).
//   numerate_start_windowed PROGRAM [ARGUMENTS...]
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    std::wstring line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += L' ';
        line += L'"';
        line += argv[i];
        line += L'"';
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;  // and all three left null
    PROCESS_INFORMATION child{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &child))
        return 3;
    ::WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 4;
    ::GetExitCodeProcess(child.hProcess, &status);
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    return static_cast<int>(status);
}
