#include "platform/command_line.h"

namespace numerate::platform {

std::vector<std::string> CommandLineArguments(int argc, const char* const* argv) {
    std::vector<std::string> args;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") options = false;
        const size_t equals = arg.find('=');
        // "--=x" and "-x=y" are not options with values; they reach the parser unchanged.
        if (options && arg.size() > 2 && arg.starts_with("--") && equals != std::string::npos &&
            equals > 2) {
            args.push_back(arg.substr(0, equals));
            args.push_back(arg.substr(equals + 1));
        } else {
            args.push_back(std::move(arg));
        }
    }
    return args;
}

}  // namespace numerate::platform
