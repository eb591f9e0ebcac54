// The settings of section "Config" of vistrel.ini, the process-wide values
// that loading fixes, and reading and writing the file's keys. Loading them
// into the window's controls, and saving from there, is the window's own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vistrel {

class Platform;

inline constexpr char kConfigSection[] = "Config";
inline constexpr char kSettingsFileName[] = "vistrel.ini";

// Keys (UTF-8; the Win32 side stores them in code page 1252).
inline constexpr char kKeyPasta[] = "Pasta";
inline constexpr char kKeyPosition[] = "Position";
inline constexpr char kKeyTrocar[] = "Trocar";
inline constexpr char kKeyBorda[] = "Borda";
inline constexpr char kKeyProporcao[] = "propor\xC3\xA7\xC3\xA3o";  // "proporção"
inline constexpr char kKeyCheckSombra[] = "CheckSombra";
inline constexpr char kKeyTexturas[] = "Texturas";
inline constexpr char kKeyTrocou[] = "Trocou";  // the change run's own key

// Defaults, as text.
inline constexpr char kDefaultPasta[] =
    "C:\\Documents and Settings\\All Users\\Documentos\\Minhas imagens\\Amostras de imagens";
inline constexpr char kDefaultPosition[] = "1";
inline constexpr char kDefaultTrocar[] = "1";
inline constexpr char kDefaultBorda[] = "true";
inline constexpr char kDefaultProporcao[] = "True";
inline constexpr char kDefaultCheckSombra[] = "False";
inline constexpr char kDefaultTexturas[] = ",1,2,3,4,5,6,";

// Registry value read as the picture folder's first fallback.
inline constexpr char kShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\";
inline constexpr char kMyPicturesValue[] = "My Pictures";

// The record of section "Config".
struct ConfigSettings {
  std::string Pasta = kDefaultPasta;
  int16_t Position = 1;  // 1 centre, 2 tile, 3 stretch
  int16_t Trocar = 1;    // 1 every log-on, 2 daily, 3 weekly
  bool Borda = true;
  bool Proporcao = true;
  bool CheckSombra = false;
  // Texturas[n - 1]: texture n (1..9) enabled.
  std::array<bool, 9> Texturas{true, true, true, true, true, true, false, false, false};
};

// The screen as a box in twips.
struct ScreenBox {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Height = 0;
  int32_t Width = 0;
};

// Values fixed by loading for the whole process. The window never changes
// them; only a change run reads Position, Trocar, Borda and Proporcao.
struct ProcessSettings {
  ScreenBox ScreenArea;
  std::string DataFolder;  // ends in "\"
  int16_t Position = 1;
  int16_t Trocar = 1;
  bool Borda = true;
  bool Proporcao = true;
};

// An empty path names no folder, whatever the platform would answer.
bool IsFolder(Platform& platform, const std::string& path);

// The first steps of loading: the screen's size in twips and the data folder
// (the documents folder, or "C:\" without one), ending in "\".
void FixScreenAndDataFolder(Platform& platform, ProcessSettings& process);

// The process-wide copies of the loaded Position, Trocar, Borda and Proporcao.
void TakeProcessValues(const ConfigSettings& config, ProcessSettings& process);

// DataFolder followed by "vistrel.ini".
std::string SettingsFilePath(const ProcessSettings& process);

// A setting's whole number: decimal digits only, blanks around them allowed,
// no sign; nothing when the text is anything else or the number lies outside
// low..high.
std::optional<int> TextToNumberInRange(const std::string& text, int low, int high);

// Reads the seven keys with their defaults. Pasta is the key's text, not yet
// resolved; out-of-range numbers load as their default; texture fields that
// are no number 1..9 are skipped, the first empty field ends the list.
ConfigSettings ReadConfigSettings(Platform& platform, const std::string& file);

// The picture folder's fallback chain, ending in "\".
std::string ResolvePictureFolder(Platform& platform, const std::string& pasta);

// Writes the seven keys in their fixed order and form.
void WriteConfigSettings(Platform& platform, const ConfigSettings& config, const std::string& file);

}  // namespace vistrel
