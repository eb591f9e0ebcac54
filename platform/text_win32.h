// Text at the Windows boundary: the program's texts are UTF-8; Windows takes
// UTF-16 (the ...W functions) or the ANSI code page (the ...A functions).
#pragma once

#include <string>
#include <string_view>

namespace vistrel {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// To and from the ANSI code page. A character that the code page lacks
// becomes the code page's default character.
std::string Utf8ToAnsi(std::string_view text);
std::string AnsiToUtf8(std::string_view text);

// Whether the ANSI code page holds every character of the text exactly (no
// default character, no best-fit look-alike).
bool AnsiCanHold(std::wstring_view text);

}  // namespace vistrel
