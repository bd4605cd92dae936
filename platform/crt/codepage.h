// Conversions between the ANSI code page (936) and Unicode. Only the layer
// uses them, where text enters or leaves a widget or a wide string.
#pragma once

#include <string>
#include <string_view>

namespace qivcrt {

// Bytes of code page 936 to UTF-8; an invalid sequence becomes "?".
std::string AnsiToUtf8(std::string_view ansi);
// UTF-8 to code page 936; a character the code page cannot hold becomes "?".
std::string Utf8ToAnsi(std::string_view utf8);
std::wstring AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::wstring_view wide);

}  // namespace qivcrt
