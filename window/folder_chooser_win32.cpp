// The folder chooser through the ANSI shell functions, opening on a folder
// of our choosing and showing the selected folder's path in its status line.
#include "window/folder_chooser_win32.h"

#include <shlobj.h>

#include <cstring>

#include "platform/handles_win32.h"
#include "platform/text_win32.h"

namespace vistrel {

namespace {

// The folder the chooser opens on (ANSI); the callback reads it when the
// chooser is ready. One chooser at a time: it is modal.
std::string BrowseInitialFolder;

int CALLBACK BrowseCallbackProc(HWND dialog, UINT message, LPARAM lParam, LPARAM) {
  switch (message) {
    case BFFM_INITIALIZED:
      // wParam TRUE: lParam is a path, not an item list.
      SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE,
                   reinterpret_cast<LPARAM>(BrowseInitialFolder.c_str()));
      break;
    case BFFM_SELCHANGED: {
      char path[MAX_PATH];
      std::memset(path, ' ', sizeof path);
      // Items without a file-system path leave the status line as it was.
      if (SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path) == TRUE)
        SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
      break;
    }
    default:
      break;
  }
  return 0;
}

}  // namespace

std::string BrowseForFolder(const std::string& initialFolder, HWND owner,
                            const std::string& title) {
  BrowseInitialFolder = Utf8ToAnsi(initialFolder);
  const std::string ansiTitle = Utf8ToAnsi(title);

  BROWSEINFOA info{};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;        // the desktop is the tree's root
  info.pszDisplayName = nullptr;  // no display name wanted
  info.lpszTitle = ansiTitle.c_str();
  // File-system folders only, nothing below the network domain, a status line.
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_STATUSTEXT;
  static_assert((BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_STATUSTEXT) == 7);
  info.lpfn = BrowseCallbackProc;
  info.lParam = 0;
  info.iImage = 0;

  ItemIdList chosen;
  *chosen.out() = SHBrowseForFolderA(&info);
  if (!chosen.get()) return {};  // cancelled

  char path[MAX_PATH];
  std::memset(path, ' ', sizeof path);
  // A folder without a path counts as nothing chosen.
  if (!SHGetPathFromIDListA(chosen.get(), path)) return {};
  return AnsiToUtf8(std::string(path, ::strnlen(path, sizeof path)));
}

}  // namespace vistrel
