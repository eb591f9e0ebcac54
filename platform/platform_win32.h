// The platform seam on the real Windows functions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/windows_win32.h"

#include "platform/platform.h"

struct IStream;

namespace vistrel {

class WicSession;

// Pictures whose 32-bit pixels would take more than this are refused before
// they are decoded: a 32-bit process must still hold the picture, its
// bitmap file and the composition at once.
inline constexpr long long kMaxPicturePixels = 50'000'000;
inline constexpr int kMaxPictureSide = 65535;

// The conversion of a Boolean to text in the given locale: that language's
// word for true or false ("True" and "False" where the conversion fails).
std::string BoolTextIn(LCID locale, bool value);

class Win32Platform final : public Platform {
 public:
  Win32Platform();
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  // The window that owns message boxes and shell calls; none by default.
  void SetOwnerWindow(HWND owner) { owner_ = owner; }
  HWND OwnerWindow() const { return owner_; }
  // The module whose resources hold the textures; the executable by default.
  void SetResourceModule(HMODULE module) { resources_ = module; }

  std::string GetIniString(const std::string& section, const std::string& key,
                           const std::string& def, const std::string& file) override;
  void WriteIniString(const std::string& section, const std::string& key, const std::string& value,
                      const std::string& file) override;

  std::string GetRegString(RegRoot root, const std::string& keyPath, const std::string& valueName,
                           const std::string& def) override;
  bool SetRegString(RegRoot root, const std::string& keyPath, const std::string& valueName,
                    const std::string& text) override;
  void DeleteRegValue(RegRoot root, const std::string& keyPath,
                      const std::string& valueName) override;

  std::string GetSpecialFolder(int csidl) override;
  std::string GetLoggedUser() override;
  bool FolderExists(const std::string& path) override;
  std::optional<std::vector<std::string>> ListPictures(const std::string& folder) override;
  std::string ExecutablePath() override;

  std::string TodayText() override;
  int TodayWeekday() override;
  float SecondsSinceMidnight() override;
  std::string BoolText(bool value) override;

  int ScreenWidthPixels() override;
  int ScreenHeightPixels() override;

  MsgAnswer ShowMessage(const std::string& text, MsgButtons buttons) override;

  std::unique_ptr<PictureReader> OpenPicture(const std::string& path) override;
  bool LoadTexture(int number, Image& out) override;
  std::unique_ptr<FileWriter> BeginReplaceFile(const std::string& path, uint64_t size) override;
  bool SetDesktopWallpaper(const std::string& path) override;

 private:
  bool Decode(IStream* stream, Image& out);
  std::unique_ptr<PictureReader> Open(IStream* stream);

  HWND owner_ = nullptr;
  HMODULE resources_ = nullptr;
  std::unique_ptr<WicSession> wic_;          // started on the first picture
};

// The registry root behind the seam's name for it; 0 for an unknown one.
HKEY RootKey(RegRoot root);

}  // namespace vistrel
