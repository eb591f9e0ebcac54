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

// The text a Boolean is saved as: the system's words where both read back
// through TextToBool as what they stand for, otherwise "True" and "False"
// (a German "Wahr" would load as false and lose the user's tick).
std::string SavedBoolText(const std::string& systemTrue, const std::string& systemFalse,
                          bool value);

}  // namespace vistrel
