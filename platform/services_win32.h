// The small Windows services under the settings: the settings file, registry
// text values, shell folders and the user's name. Texts are UTF-8 here and go
// to Windows in the ANSI code page. None reports a failure: a failed read
// gives the caller's default or an empty text.
#pragma once

#include <string>

#include "platform/windows_win32.h"

namespace vistrel {

// One key of a profile file; def when the file, section or key is missing or
// the value is empty. Values longer than 254 ANSI bytes come back cut.
std::string GetIniString(const std::string& section, const std::string& key, const std::string& def,
                         const std::string& file);

// A REG_SZ or REG_EXPAND_SZ value (not expanded); def for anything else.
std::string GetRegString(HKEY root, const std::string& keyPath, const std::string& valueName,
                         const std::string& def);

// Creates the key where missing and stores the text as REG_SZ. Says whether
// the value was written; callers may ignore it.
bool SetRegString(HKEY root, const std::string& keyPath, const std::string& valueName,
                  const std::string& text);

// Removes a value of an existing key; no key or no value is no error.
void DeleteRegValue(HKEY root, const std::string& keyPath, const std::string& valueName);

// The path of a shell special folder (CSIDL), empty when the shell cannot name it.
std::string GetSpecialFolder(int csidl, HWND owner = nullptr);

// The logged-on user's name, empty when it cannot be had.
std::string GetLoggedUser();

}  // namespace vistrel
