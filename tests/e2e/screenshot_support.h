// Screenshots of a window of another process, taken only once it has
// finished painting: under emulation a repaint can take long enough for a
// fixed pause to catch the old page half drawn over.
#pragma once

#include "platform/windows_win32.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/handles_win32.h"
#include "tests/e2e/gdiplus_support.h"

namespace vistrel::e2e {

// What the screen shows of a window: its place and its pixels, read back
// from the display.
struct ScreenCapture {
  RECT place{};
  std::vector<uint32_t> pixels;
  bool operator==(const ScreenCapture& o) const {
    return EqualRect(&place, &o.place) && pixels == o.pixels;
  }
};

// The screen's pixels under the window; an empty capture when it has no area.
inline ScreenCapture CaptureScreenOf(HWND h, HBITMAP* keep = nullptr) {
  ScreenCapture c;
  GetWindowRect(h, &c.place);
  const int w = c.place.right - c.place.left, ht = c.place.bottom - c.place.top;
  if (w <= 0 || ht <= 0) return c;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, ht);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, ht, screen, c.place.left, c.place.top, SRCCOPY);
  SelectObject(mem, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -ht;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  c.pixels.resize(size_t(w) * ht);
  if (GetDIBits(mem, bmp, 0, ht, c.pixels.data(), &info, DIB_RGB_COLORS) != ht) c.pixels.clear();
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  if (keep) {
    *keep = bmp;
  } else {
    DeleteObject(bmp);
  }
  return c;
}

// Waits until the window has finished painting, within ms. The whole window
// is invalidated and painted again now: RedrawWindow with RDW_UPDATENOW
// sends WM_PAINT to the window and its children and returns only when they
// have been handled. A message sent after it comes back once the window's
// thread is in its message loop again, where Wine puts the painted pixels on
// the display; then the display must show the same picture twice in a row,
// 100 ms apart. False when it never settles.
inline bool WaitForPaint(HWND h, int ms = 10000) {
  if (!IsWindow(h)) return false;
  RedrawWindow(h, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(h, WM_NULL, 0, 0, SMTO_NORMAL, DWORD(ms), &answer)) return false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  ScreenCapture last = CaptureScreenOf(h);
  while (std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ScreenCapture now = CaptureScreenOf(h);
    if (!now.pixels.empty() && now == last) return true;
    last = std::move(now);
  }
  return false;
}

// Saves what the screen shows of the window as a PNG file, once it has
// finished painting. False when it never settled or the file was not written.
inline bool SaveShot(HWND h, const std::wstring& path) {
  if (!WaitForPaint(h)) return false;
  HBITMAP bmp = nullptr;
  if (CaptureScreenOf(h, &bmp).pixels.empty()) {
    if (bmp) DeleteObject(bmp);
    return false;
  }
  bool saved = false;
  {
    GdiplusSession gdiplus;
    GdipBitmap image;
    // The PNG encoder of GDI+.
    const CLSID png = {
        0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    if (gdiplus.ok() && Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(
                            bmp, nullptr, image.out()) == Gdiplus::Ok) {
      saved = Gdiplus::DllExports::GdipSaveImageToFile(image.get(), path.c_str(), &png, nullptr) ==
              Gdiplus::Ok;
    }
  }
  DeleteObject(bmp);
  return saved;
}

}  // namespace vistrel::e2e
