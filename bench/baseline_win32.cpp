// The yardstick of the end-to-end benchmark: the least a change run must do
// with a picture. Decode it with GDI+, take its pixels as 24-bit RGB and
// write them as a bottom-up 24-bit BMP with WriteFile, in blocks of rows.
// Usage: decode_baseline PICTURE OUTPUT.bmp
#include "bench/bmp_file_win32.h"

#include <objidl.h>  // gdiplus.h needs it with WIN32_LEAN_AND_MEAN
#include <gdiplus.h>
#include <shellapi.h>

#include <cstring>
#include <vector>

namespace {

using namespace bench;

// The picture's rows, last first, as a bottom-up 24-bit BMP.
bool WriteBmp(const wchar_t* path, const Gdiplus::BitmapData& data) {
  const DWORD stride = BmpStride(data.Width);
  const std::array<BYTE, 54> header = BmpHeader(data.Width, data.Height);
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(file, header.data(), DWORD(header.size()));
  const DWORD rowsPerBlock = RowsPerBlock(stride);
  std::vector<BYTE> block(size_t(rowsPerBlock) * stride, 0);
  const BYTE* scan0 = static_cast<const BYTE*>(data.Scan0);
  for (UINT y = data.Height; ok && y > 0;) {
    const UINT rows = y < rowsPerBlock ? y : rowsPerBlock;
    BYTE* out = block.data();
    for (UINT i = 0; i < rows; ++i, out += stride) {
      std::memcpy(out, scan0 + ptrdiff_t(y - 1 - i) * data.Stride, data.Width * 3);
    }
    ok = WriteAll(file, block.data(), rows * stride);
    y -= rows;
  }
  return CloseHandle(file) && ok;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 3) return 1;
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 2;
  int code = 3;
  {
    Gdiplus::Bitmap picture(argv[1]);
    Gdiplus::Rect all(0, 0, INT(picture.GetWidth()), INT(picture.GetHeight()));
    Gdiplus::BitmapData data{};
    if (picture.GetLastStatus() == Gdiplus::Ok &&
        picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat24bppRGB, &data) == Gdiplus::Ok) {
      if (WriteBmp(argv[2], data)) code = 0;
      picture.UnlockBits(&data);
    }
  }
  Gdiplus::GdiplusShutdown(token);
  LocalFree(argv);
  return code;
}
