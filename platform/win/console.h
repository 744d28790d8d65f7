// A Windows program without a console of its own: its output goes to the console it was
// started from, and its arguments come as UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace numerate::platform::win {

// Joins the console of the parent process when stdout or stderr leads nowhere (a program of
// the GUI subsystem started from a console). Output already sent to a file or a pipe stays
// there. Without a parent console it does nothing.
void AttachParentConsole();

// Writes UTF-8 text to stdout (or stderr): to the C library's stream where it leads somewhere,
// else to the console joined by AttachParentConsole (the C library's streams of a program
// started without them cannot be reopened everywhere), else nowhere.
void WriteOut(std::string_view utf8, bool toStderr = false);

// The command line's arguments in UTF-8, the program's name first.
std::vector<std::string> Utf8Arguments();

}  // namespace numerate::platform::win
