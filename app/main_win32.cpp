// Process entry: loads the settings, takes the road that the command line
// asks for, and shows the settings window when that road leads there.
#include "platform/windows_win32.h"

#include <commctrl.h>
#include <objbase.h>

#include "app/form_load.h"
#include "platform/handles_win32.h"
#include "platform/platform_win32.h"
#include "platform/text_win32.h"
#include "window/form1_model.h"
#include "window/form1_window_win32.h"

namespace {

int Run(HINSTANCE instance) {
  vistrel::ComInit com;
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);

  vistrel::Win32Platform platform;
  vistrel::Form1Model form;
  vistrel::ProcessSettings process;
  const std::string args = vistrel::ArgumentText(vistrel::WideToUtf8(GetCommandLineW()));
  const vistrel::StartResult result = vistrel::Form1Load(platform, form, process, args);
  if (result.outcome == vistrel::StartOutcome::Ended) return 0;
  return vistrel::RunSettingsWindow(instance, form, platform, process);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int code = 0;
  try {
    code = Run(instance);
  } catch (...) {
    code = 1;  // nothing may escape to the system
  }
  // A change run ends at once: no window's closing runs after it.
  ExitProcess(static_cast<UINT>(code));
}
