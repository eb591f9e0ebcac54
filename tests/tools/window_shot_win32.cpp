// Waits for the settings window of a running vistrel.exe, lets it finish
// painting and saves a PNG of it: scripts/run's picture of the window where
// there is no screen to look at.
// Usage: window_shot PNG_PATH [SECONDS]   (a Unix path is taken as drive Z:)
#include "platform/windows_win32.h"

#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/e2e/screenshot_support.h"

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2) {
    std::fprintf(stderr, "usage: window_shot PNG_PATH [SECONDS]\n");
    return 2;
  }
  std::wstring path = argv[1];
  if (!path.empty() && path[0] == L'/') {
    for (wchar_t& c : path)
      if (c == L'/') c = L'\\';
    path = L"Z:" + path;
  }
  const int seconds = argc > 2 ? _wtoi(argv[2]) : 120;
  LocalFree(argv);

  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  HWND form = nullptr;
  while (!(form = FindWindowW(L"VistrelForm1", nullptr)) || !IsWindowVisible(form)) {
    if (std::chrono::steady_clock::now() > until) {
      std::fprintf(stderr, "window_shot: no settings window within %d s\n", seconds);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  if (!vistrel::e2e::SaveShot(form, path)) {
    std::fprintf(stderr, "window_shot: the window did not settle, or the picture was not written\n");
    return 1;
  }
  return 0;
}
