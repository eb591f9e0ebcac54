// The shell's folder chooser, as "Procurar..." shows it.
#pragma once

#include <string>

#include "platform/windows_win32.h"

namespace vistrel {

// Shows the chooser as a modal dialog owned by owner, with initialFolder
// selected and title above the folder tree, and a status line that follows
// the selection. Returns the accepted folder's full path (a trailing
// backslash only for a drive's root), or "" when the user cancels or the
// folder has no path. Texts are UTF-8; the shell gets them in the ANSI code
// page.
std::string BrowseForFolder(const std::string& initialFolder, HWND owner, const std::string& title);

}  // namespace vistrel
