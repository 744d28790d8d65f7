// UTF-8 and the UTF-16 of Windows' wide calls.
#pragma once

#include <string>
#include <string_view>

namespace numerate::platform::win {

// The wide form of a UTF-8 path or text; '/' stays '/', which every file call takes.
std::wstring Wide(std::string_view utf8);
// The UTF-8 form of a wide text.
std::string Utf8(std::wstring_view wide);
// The UTF-8 form of a Windows path, with '/' between its parts.
std::string Utf8Path(std::wstring_view wide);
// The message of a Windows error code, in English where the system has it, without the
// line break the system ends it with.
std::string ErrorText(unsigned long code);

}  // namespace numerate::platform::win
