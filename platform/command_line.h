// The arguments of a program as its option parser reads them. Every program takes an option's
// value both as the next argument (--out FILE) and after an equals sign (--out=FILE): each
// "--name=value" is handed on as "--name" and "value". Everything after "--" stays as it is.
#pragma once

#include <string>
#include <vector>

namespace numerate::platform {

std::vector<std::string> CommandLineArguments(int argc, const char* const* argv);

}  // namespace numerate::platform
