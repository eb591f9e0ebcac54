/*
 * Helpers for the Windows tests. TempFolder creates a folder named after the process id and a
 * per-process counter under the temporary path, and its destructor removes that folder and
 * everything in it. WriteBytes and ReadBytes move raw file contents through CreateFileW. The BMP
 * builders lay out little-endian headers with Put16 and Put32 on a zero-filled buffer from
 * BmpStart, which sets only the file size, pixel offset and header size, so each builder fills in
 * the dimensions and format itself. ScratchRegKey clears its per-process key both when it is built
 * and when it is destroyed.
 */
#include "tests/win32/test_support_win32.h"

#include <algorithm>

#include "platform/handles_win32.h"
#include "platform/text_win32.h"

namespace vistrel::testing {
namespace {

// Depth-first removal that ignores every failure. Each entry's attributes are reset to normal
// first so that read-only files and folders can still be deleted. The folder itself is removed
// last, once it is empty.
void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW entry;
  FindHandle search(FindFirstFileW((path + L"\\*").c_str(), &entry));
  if (search.valid()) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring full = path + L"\\" + name;
      SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full);
      } else {
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(search.get(), &entry));
  }
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryW(path.c_str());
}

// Little-endian byte order, as the BMP headers store their numbers.
void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
  v[at] = uint8_t(x);
  v[at + 1] = uint8_t(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}

// File header and a header of headerSize bytes; sizes filled by the caller.
std::vector<uint8_t> BmpStart(uint32_t headerSize, size_t pixelBytes) {
  // The buffer starts zero-filled, so any field a builder leaves alone reads as 0, such as
  // compression BI_RGB. For example, a 40-byte header with 16 pixel bytes gives a file size of 14
  // + 40 + 16 = 70 and a pixel offset of 54.
  std::vector<uint8_t> v(14 + headerSize + pixelBytes, 0);
  v[0] = 'B';
  v[1] = 'M';
  Put32(v, 2, uint32_t(v.size()));
  Put32(v, 10, 14 + headerSize);
  Put32(v, 14, headerSize);
  return v;
}

// BMP pixels are stored blue, green, red, so the lowest byte of 0xRRGGBB goes first.
void PutPixel24(std::vector<uint8_t>& v, size_t at, uint32_t rgb) {
  v[at] = uint8_t(rgb);            // blue
  v[at + 1] = uint8_t(rgb >> 8);   // green
  v[at + 2] = uint8_t(rgb >> 16);  // red
}

}  // namespace

// The counter is static, so every TempFolder in one process gets a distinct name of the form
// <temp>\vistrel-test-<pid>-<n>. A name left behind by an earlier process with the same id is
// skipped by retrying. Any other error stops the loop and leaves path_ naming a folder that was
// never created.
TempFolder::TempFolder() {
  static int counter = 0;
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, temp);
  std::wstring base = temp;
  // GetTempPathW returns the path with a trailing backslash, which wpath() promises not to have.
  if (!base.empty() && base.back() == L'\\') base.pop_back();
  for (;;) {
    path_ = base + L"\\vistrel-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter);
    if (CreateDirectoryW(path_.c_str(), nullptr)) break;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

std::string TempFolder::path() const { return WideToUtf8(path_); }
std::string TempFolder::file(const std::wstring& name) const { return WideToUtf8(wfile(name)); }

bool WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  FileHandle f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f.valid()) return false;
  DWORD put = 0;
  // An empty vector skips WriteFile and still leaves an empty file, because CREATE_ALWAYS
  // truncates. A failure to close also counts as a failure.
  const bool ok =
      bytes.empty() ||
      (WriteFile(f.get(), bytes.data(), DWORD(bytes.size()), &put, nullptr) && put == bytes.size());
  return f.Close() && ok;
}

std::vector<uint8_t> ReadBytes(const std::wstring& path) {
  FileHandle f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  std::vector<uint8_t> bytes;
  if (!f.valid()) return bytes;
  LARGE_INTEGER size{};
  GetFileSizeEx(f.get(), &size);
  bytes.resize(size_t(size.QuadPart));
  DWORD got = 0;
  if (!bytes.empty()) ReadFile(f.get(), bytes.data(), DWORD(bytes.size()), &got, nullptr);
  // Shrinking to the count actually read turns a failed or short read into fewer bytes rather than
  // trailing zeros.
  bytes.resize(got);
  return bytes;
}

bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry;
  FindHandle search(FindFirstFileW((folder + L"\\*").c_str(), &entry));
  if (!search.valid()) return names;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search.get(), &entry));
  // Sorting keeps results independent of the order FindNextFileW returns entries.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<uint8_t> MakeBmp24(int width, int height,
                               const std::function<uint32_t(int, int)>& rgb) {
  // Rows are padded to a multiple of four bytes. For a width of 5: 15 + 3 = 18, masked down to 16.
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  std::vector<uint8_t> v = BmpStart(40, stride * height);
  Put32(v, 18, uint32_t(width));
  Put32(v, 22, uint32_t(height));
  Put16(v, 26, 1);
  Put16(v, 28, 24);
  for (int y = 0; y < height; ++y) {
    // Image row 0 is written to the last row of the file, and the last image row to the first.
    const size_t row = 54 + stride * size_t(height - 1 - y);  // bottom-up
    for (int x = 0; x < width; ++x) PutPixel24(v, row + size_t(x) * 3, rgb(x, y));
  }
  return v;
}

std::vector<uint8_t> MakeBmp32TopDown(int width, int height,
                                      const std::function<uint32_t(int, int)>& rgb) {
  // At four bytes per pixel no row padding is needed. The negative height marks the rows as
  // top-down, and PutPixel24 leaves each fourth byte at 0.
  std::vector<uint8_t> v = BmpStart(40, size_t(width) * 4 * height);
  Put32(v, 18, uint32_t(width));
  Put32(v, 22, uint32_t(-height));
  Put16(v, 26, 1);
  Put16(v, 28, 32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) PutPixel24(v, 54 + (size_t(y) * width + x) * 4, rgb(x, y));
  }
  return v;
}

std::vector<uint8_t> MakeBmpCore24(int width, int height,
                                   const std::function<uint32_t(int, int)>& rgb) {
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  // The 12-byte core header holds 16-bit width, height, planes and bit count at offsets 18, 20, 22
  // and 24, so the pixels start at 14 + 12 = 26.
  std::vector<uint8_t> v = BmpStart(12, stride * height);
  Put16(v, 18, uint16_t(width));
  Put16(v, 20, uint16_t(height));
  Put16(v, 22, 1);
  Put16(v, 24, 24);
  for (int y = 0; y < height; ++y) {
    const size_t row = 26 + stride * size_t(height - 1 - y);
    for (int x = 0; x < width; ++x) PutPixel24(v, row + size_t(x) * 3, rgb(x, y));
  }
  return v;
}

std::vector<uint8_t> MakeBmpRle8Dot(int32_t width, int32_t height, uint32_t rgb) {
  std::vector<uint8_t> v = BmpStart(40, 4 + 4);
  // This overrides BmpStart's offset of 54 so that the 4-byte palette entry at offset 54 comes
  // first and the run codes start at 58.
  Put32(v, 10, 14 + 40 + 4);  // pixels after the one-entry palette
  Put32(v, 18, uint32_t(width));
  Put32(v, 22, uint32_t(height));
  Put16(v, 26, 1);
  Put16(v, 28, 8);
  Put32(v, 30, 1);  // BI_RLE8
  Put32(v, 34, 4);
  Put32(v, 46, 1);  // colours used
  PutPixel24(v, 54, rgb);
  // The run of one pixel lands at the bottom left because RLE rows are bottom-up.
  v[58] = 1;  // one pixel
  v[59] = 0;  // of index 0
  v[60] = 0;  // escape
  v[61] = 1;  // end of bitmap
  return v;
}

std::vector<uint8_t> BmpHeaderClaiming(int32_t width, int32_t height) {
  // No pixel bytes follow the headers, so the file is only 54 bytes long whatever size it claims.
  std::vector<uint8_t> v = BmpStart(40, 0);
  Put32(v, 18, uint32_t(width));
  Put32(v, 22, uint32_t(height));
  Put16(v, 26, 1);
  Put16(v, 28, 24);
  return v;
}

ScratchRegKey::ScratchRegKey()
    : path_("Software\\VistrelTests\\" + std::to_string(GetCurrentProcessId())) {
  // Deleting first discards anything left under this process id by an earlier run.
  RegDeleteTreeW(HKEY_CURRENT_USER, Utf8ToWide(path_).c_str());
}

ScratchRegKey::~ScratchRegKey() {
  RegDeleteTreeW(HKEY_CURRENT_USER, Utf8ToWide(path_).c_str());
  // This removes the shared parent key only when no other process's subkey remains, since
  // RegDeleteKeyW does not delete a key that has subkeys.
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\VistrelTests");
}

}  // namespace vistrel::testing
