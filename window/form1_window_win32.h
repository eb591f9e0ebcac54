// The settings window on screen: the Win32 view of Form1's model.
#pragma once

#include "platform/windows_win32.h"

namespace vistrel {

class Form1Model;
class Win32Platform;
struct ProcessSettings;

// Creates the window (class "VistrelForm1", text "Form1") from the model as
// the set-up left it, shows it centred on the screen and runs the message
// loop until the window is unloaded. Every close writes the settings through
// the model's QueryUnload. Returns the exit code.
int RunSettingsWindow(HINSTANCE instance, Form1Model& model, Win32Platform& platform,
                      const ProcessSettings& process);

inline constexpr wchar_t kForm1ClassName[] = L"VistrelForm1";
inline constexpr wchar_t kPaneClassName[] = L"VistrelPane";

}  // namespace vistrel
