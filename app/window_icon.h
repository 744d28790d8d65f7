// The icon of the game's window, the SVG of the installed application icon.
#pragma once

#include <string_view>

namespace numerate::app {

extern const std::string_view kWindowIconSvg;

}  // namespace numerate::app
