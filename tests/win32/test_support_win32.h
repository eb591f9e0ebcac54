// Helpers of the Wine tests: a scratch folder, raw file bytes, bitmaps made
// by hand, and a scratch registry key.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/windows_win32.h"

namespace vistrel::testing {

// A fresh folder under the temporary folder, removed with all it holds.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& wpath() const { return path_; }  // no trailing backslash
  std::string path() const;                            // UTF-8
  std::wstring wfile(const std::wstring& name) const { return path_ + L"\\" + name; }
  std::string file(const std::wstring& name) const;  // UTF-8 full path

 private:
  std::wstring path_;
};

bool WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
// Names of all entries of a folder, sorted, "." and ".." left out.
std::vector<std::wstring> FolderEntries(const std::wstring& folder);

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
template <size_t N>
std::vector<uint8_t> Bytes(const unsigned char (&a)[N]) {
  return {a, a + N};
}

// A 24-bit bottom-up BMP whose pixel (x, y) has the colour rgb(x, y) (0xRRGGBB).
std::vector<uint8_t> MakeBmp24(int width, int height, const std::function<uint32_t(int, int)>& rgb);
// A 32-bit top-down BMP (negative height), alpha byte 0.
std::vector<uint8_t> MakeBmp32TopDown(int width, int height,
                                      const std::function<uint32_t(int, int)>& rgb);
// A 24-bit BMP with the 12-byte OS/2 core header.
std::vector<uint8_t> MakeBmpCore24(int width, int height,
                                   const std::function<uint32_t(int, int)>& rgb);
// An 8-bit run-length BMP of any size in 64 bytes: one pixel of the colour at
// the bottom left, then the end-of-bitmap code (decoders differ on what the
// pixels left out become).
std::vector<uint8_t> MakeBmpRle8Dot(int32_t width, int32_t height, uint32_t rgb);
// Only the file and info headers of a 24-bit BMP that claims this size.
std::vector<uint8_t> BmpHeaderClaiming(int32_t width, int32_t height);

// HKEY_CURRENT_USER\Software\VistrelTests\<process id>, deleted at the end.
class ScratchRegKey {
 public:
  ScratchRegKey();
  ~ScratchRegKey();
  ScratchRegKey(const ScratchRegKey&) = delete;
  ScratchRegKey& operator=(const ScratchRegKey&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vistrel::testing
