// Small text jobs of the settings loader.
#pragma once

#include <cstdint>
#include <string>

namespace vistrel {

// Field n (from 1) of a delimited list. The list is first made to begin and
// end with the delimiter, in the caller's variable. Fields are the texts
// between consecutive delimiters; n below 1, a field number past the last
// field, or an empty delimiter give the empty text.
std::string GetListField(std::string& list, const std::string& delim, int16_t n);

// The folder text with one backslash at its end (none added when it has one).
std::string WithBackslash(std::string folder);

// True exactly when the text, lower-cased, is "true" or "verdadeiro".
bool TextToBool(const std::string& text);

}  // namespace vistrel
