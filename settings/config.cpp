/*
 * Reads and writes the Config section's keys through the Platform, and fixes the process-wide
 * screen box and data folder. SettingsFilePath uses the DataFolder that FixScreenAndDataFolder
 * sets, so it needs that call first. ReadConfigSettings fills a ConfigSettings, and
 * TakeProcessValues copies four of its fields into ProcessSettings. Numbers go through
 * TextToNumberInRange and Booleans through TextToBool. Folders fall back through existing folders
 * down to C:\.
 */
#include "settings/config.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "settings/text.h"
#include "settings/units.h"

namespace vistrel {

namespace {

// Negative counts clamp to 0, and the product is taken in 64 bits and capped at INT32_MAX: 1920
// pixels give 28800 twips.
int32_t PixelsToTwips(int pixels) {
  int64_t twips = static_cast<int64_t>(std::max(pixels, 0)) * kTwipsPerPixel;
  return static_cast<int32_t>(std::min<int64_t>(twips, INT32_MAX));
}

int16_t ReadIndex(Platform& platform, const std::string& file, const char* key, const char* def) {
  // The fallback for text outside 1..3 is always 1, which matches both kDefaultPosition and
  // kDefaultTrocar.
  std::string text = platform.GetIniString(kConfigSection, key, def, file);
  // Anything but 1..3 loads as the key's default, so each group keeps one option.
  return static_cast<int16_t>(TextToNumberInRange(text, 1, 3).value_or(1));
}

}  // namespace

// An empty path names no folder, whatever the platform would answer.
bool IsFolder(Platform& platform, const std::string& path) {
  return !path.empty() && platform.FolderExists(path);
}

void FixScreenAndDataFolder(Platform& platform, ProcessSettings& process) {
  process.ScreenArea.Left = 0;
  process.ScreenArea.Top = 0;
  process.ScreenArea.Height = PixelsToTwips(platform.ScreenHeightPixels());
  process.ScreenArea.Width = PixelsToTwips(platform.ScreenWidthPixels());

  process.DataFolder = platform.GetSpecialFolder(kCsidlPersonal);
  // A documents folder that is empty or missing is replaced by the root of C:.
  if (!IsFolder(platform, process.DataFolder)) process.DataFolder = "C:\\";
  process.DataFolder = WithBackslash(process.DataFolder);
}

void TakeProcessValues(const ConfigSettings& c, ProcessSettings& process) {
  process.Position = c.Position;
  process.Borda = c.Borda;
  process.Proporcao = c.Proporcao;
  process.Trocar = c.Trocar;
}

std::string SettingsFilePath(const ProcessSettings& process) {
  return process.DataFolder + kSettingsFileName;
}

std::optional<int> TextToNumberInRange(const std::string& text, int low, int high) {
  // Only spaces are trimmed, not tabs. Every character between the first and last non-space must
  // be a digit, so " 12 " passes the scan but "1 2" does not.
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  std::size_t last = text.find_last_not_of(' ');
  int64_t value = 0;
  for (std::size_t i = first; i <= last; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    // Past high stays past high; no overflow however long the text.
    if (value <= high) value = value * 10 + (c - '0');
  }
  // With low 1 and high 3, "45" stops growing at 4 because 4 already exceeds 3, and then fails
  // here. An all-space text returned earlier.
  if (value < low || value > high) return std::nullopt;
  return static_cast<int>(value);
}

ConfigSettings ReadConfigSettings(Platform& platform, const std::string& file) {
  ConfigSettings c;
  c.Pasta = platform.GetIniString(kConfigSection, kKeyPasta, kDefaultPasta, file);
  c.Position = ReadIndex(platform, file, kKeyPosition, kDefaultPosition);
  c.Borda = TextToBool(platform.GetIniString(kConfigSection, kKeyBorda, kDefaultBorda, file));
  c.Proporcao = TextToBool(platform.GetIniString(kConfigSection, kKeyProporcao, kDefaultProporcao, file));
  c.Trocar = ReadIndex(platform, file, kKeyTrocar, kDefaultTrocar);
  c.CheckSombra =
      TextToBool(platform.GetIniString(kConfigSection, kKeyCheckSombra, kDefaultCheckSombra, file));

  std::string list = platform.GetIniString(kConfigSection, kKeyTexturas, kDefaultTexturas, file);
  // Everything starts off, so only the listed numbers are enabled; a repeated number sets the same
  // flag again.
  c.Texturas.fill(false);
  for (int16_t n = 1; n <= 9; ++n) {
    // GetListField may add commas to list: "2,7,2" becomes ",2,7,2," and yields 2, 7, 2, enabling
    // textures 2 and 7. At most nine fields are read.
    std::string field = GetListField(list, ",", n);
    // ",1,,3," enables only texture 1, since the empty second field stops the loop.
    if (field.empty()) break;
    // A field that names no texture is passed over; the next one still counts.
    if (std::optional<int> t = TextToNumberInRange(field, 1, 9)) c.Texturas[*t - 1] = true;
  }
  return c;
}

std::string ResolvePictureFolder(Platform& platform, const std::string& pasta) {
  std::string p = pasta;
  // Each step is taken only when the previous one is not an existing folder. The registry read
  // falls back to the documents folder when the value is absent.
  if (!IsFolder(platform, p))
    p = platform.GetRegString(RegRoot::CurrentUser, kShellFoldersKey, kMyPicturesValue,
                              platform.GetSpecialFolder(kCsidlPersonal));
  if (!IsFolder(platform, p)) p = platform.GetSpecialFolder(kCsidlPersonal);
  if (!IsFolder(platform, p)) p = "C:\\";
  return WithBackslash(p);
}

void WriteConfigSettings(Platform& platform, const ConfigSettings& c, const std::string& file) {
  // The system's words are fetched once; SavedBoolText uses them only when both read back
  // correctly.
  const std::string yes = platform.BoolText(true);
  const std::string no = platform.BoolText(false);
  platform.WriteIniString(kConfigSection, kKeyPasta, c.Pasta, file);
  platform.WriteIniString(kConfigSection, kKeyPosition, std::to_string(c.Position), file);
  platform.WriteIniString(kConfigSection, kKeyTrocar, std::to_string(c.Trocar), file);
  platform.WriteIniString(kConfigSection, kKeyBorda, SavedBoolText(yes, no, c.Borda), file);
  platform.WriteIniString(kConfigSection, kKeyProporcao, SavedBoolText(yes, no, c.Proporcao), file);
  platform.WriteIniString(kConfigSection, kKeyCheckSombra, SavedBoolText(yes, no, c.CheckSombra),
                          file);
  // The list begins and ends with a comma: no texture writes ",", textures 2 and 7 write ",2,7,".
  // ReadConfigSettings reads both back, the first as nothing enabled.
  std::string list = ",";
  for (int n = 1; n <= 9; ++n)
    if (c.Texturas[n - 1]) list += std::to_string(n) + ",";
  platform.WriteIniString(kConfigSection, kKeyTexturas, list, file);
}

}  // namespace vistrel
