// Every start of the program enters here: the settings are loaded, the user
// label is set, and the argument text chooses the change run or the normal
// start. Portable code never ends the process: the result tells WinMain what
// to do next.
#pragma once

#include <string>

#include "settings/config.h"
#include "wallpaper/wallpaper_types.h"

namespace vistrel {

class Platform;
class Form1Model;
class RandomGenerator;

inline constexpr char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kRunValue[] = "vistrel";

enum class StartOutcome {
  Ended,       // a change run finished, or nothing was due: end the process
  ShowWindow,  // the settings window is set up: show it
};

struct StartResult {
  StartOutcome outcome = StartOutcome::Ended;
  bool changeRun = false;  // the road began as a change run
  // Set when a picture was handed to SetWallPaper.
  bool wallpaperTried = false;
  WallpaperOutcome wallpaper = WallpaperOutcome::PictureNotLoaded;
};

// The argument text: the command line after the program's own name (quoted
// or not) and the blanks that separate it; the rest is taken as it stands.
std::string ArgumentText(const std::string& commandLine);

// The Run entry's text: the executable's full path in double quotes, a blank, "T".
std::string RunEntryText(const std::string& executablePath);

// Writes the log-on Run entry under HKEY_LOCAL_MACHINE; a user who may not
// write there gets the same entry under HKEY_CURRENT_USER, unless the
// machine's key holds it already. Never both: a user's entry beside the
// machine's is removed.
void WriteRunEntry(Platform& platform);

// The Load handler of Form1. The random generator is made from the time of
// day when a change run needs one; tests may pass their own.
StartResult Form1Load(Platform& platform, Form1Model& form, ProcessSettings& process,
                      const std::string& argumentText, RandomGenerator* random = nullptr);

}  // namespace vistrel
