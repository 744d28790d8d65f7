// A Windows program without a console of its own: its output goes to the console it was
// started from, and its arguments come as UTF-8.
#pragma once

#include <string>
#include <vector>

namespace numerate::platform::win {

// Sends stdout and stderr to the console of the parent process when they lead nowhere (a
// program of the GUI subsystem started from a console), in UTF-8. Output already sent to a
// file or a pipe stays there. Without a parent console it does nothing.
void AttachParentConsole();

// The command line's arguments in UTF-8, the program's name first.
std::vector<std::string> Utf8Arguments();

}  // namespace numerate::platform::win
