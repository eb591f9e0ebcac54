// The floor of the end-to-end benchmark: what any change run costs whatever
// the picture. Write a bitmap of the screen's size as a bottom-up 24-bit BMP
// with WriteFile in blocks of rows, beside the target, flush it and rename it
// over the old one as the program does, then make it the desktop wallpaper.
// Its manifest declares it DPI-aware like the program, so it sees the
// screen's real pixels.
// Usage: wallpaper_baseline [OUTPUT.bmp]   (default: yardstick.bmp in the documents folder)
#include "bench/bmp_file_win32.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace bench;

// A plain vertical ramp: content enough that nothing can skip the bytes.
bool WriteScreenBmp(HANDLE file, DWORD width, DWORD height) {
  const DWORD stride = BmpStride(width);
  const std::array<BYTE, 54> header = BmpHeader(width, height);
  bool ok = WriteAll(file, header.data(), DWORD(header.size()));
  const DWORD rowsPerBlock = RowsPerBlock(stride);
  std::vector<BYTE> block(size_t(rowsPerBlock) * stride, 0);
  for (DWORD y = 0; ok && y < height;) {
    const DWORD rows = height - y < rowsPerBlock ? height - y : rowsPerBlock;
    BYTE* out = block.data();
    for (DWORD i = 0; i < rows; ++i, out += stride) {
      const BYTE level = BYTE((y + i) * 255 / height);
      for (DWORD x = 0; x < width; ++x) {
        out[3 * x] = level;
        out[3 * x + 1] = BYTE(level / 2);
        out[3 * x + 2] = BYTE(255 - level);
      }
    }
    ok = WriteAll(file, block.data(), rows * stride);
    y += rows;
  }
  return ok;
}

bool ReplaceWithScreenBmp(const std::wstring& target, DWORD width, DWORD height) {
  const std::wstring temp = target + L".tmp";
  HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteScreenBmp(file, width, height) && FlushFileBuffers(file);
  // Renamed while still open, as the program renames its bitmap.
  std::vector<BYTE> info(sizeof(FILE_RENAME_INFO) + (target.size() + 1) * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(info.data());
  rename->ReplaceIfExists = TRUE;
  rename->FileNameLength = DWORD(target.size() * sizeof(wchar_t));
  std::memcpy(rename->FileName, target.c_str(), (target.size() + 1) * sizeof(wchar_t));
  ok = ok && SetFileInformationByHandle(file, FileRenameInfo, rename, DWORD(info.size()));
  CloseHandle(file);
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv) return 1;
  std::wstring target;
  if (argc >= 2) {
    target = argv[1];
  } else {
    wchar_t documents[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents) != S_OK) return 2;
    target = std::wstring(documents) + L"\\yardstick.bmp";
  }
  LocalFree(argv);
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  if (width <= 0 || height <= 0) return 3;
  if (!ReplaceWithScreenBmp(target, DWORD(width), DWORD(height))) return 4;
  return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, target.data(), SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE)
             ? 0
             : 5;
}
