// The yardstick of the end-to-end benchmark: decode a picture with GDI+ and
// write it as a BMP, nothing else. Without arguments it only starts and ends,
// which measures what Wine itself costs.
// Usage: decode_baseline PICTURE OUTPUT.bmp
#include "platform/windows_win32.h"

#include <objidl.h>  // gdiplus.h needs it with WIN32_LEAN_AND_MEAN
#include <gdiplus.h>
#include <shellapi.h>

#include <vector>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 3) return 0;
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 2;
  int code = 3;
  {
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<BYTE> buf(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
    Gdiplus::GetImageEncoders(count, size, encoders);
    Gdiplus::Bitmap picture(argv[1]);
    for (UINT i = 0; i < count; ++i) {
      if (lstrcmpW(encoders[i].MimeType, L"image/bmp") == 0 &&
          picture.GetLastStatus() == Gdiplus::Ok &&
          picture.Save(argv[2], &encoders[i].Clsid, nullptr) == Gdiplus::Ok)
        code = 0;
    }
  }
  Gdiplus::GdiplusShutdown(token);
  LocalFree(argv);
  return code;
}
