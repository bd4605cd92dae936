// The characters of the ANSI code page (936) one at a time. The read-only
// text view keeps a reply's bytes as they are and converts only what it
// draws or is asked for; a table made once from iconv stands in for a call
// per character, and maps exactly as the layer's conversions do (an invalid
// byte is one "?").
#pragma once

#include <QString>
#include <cstddef>

namespace qivui {

// Bytes (1 or 2) of the character that starts at p; left > 0 bytes remain.
int AnsiCharBytes(const unsigned char* p, size_t left);
// The character that starts at p, in UTF-16: the code page maps only into
// the basic plane, so one unit. *bytes receives its length.
char16_t AnsiCharAt(const unsigned char* p, size_t left, int* bytes);
QString AnsiToQString(const char* p, size_t n);

}  // namespace qivui
