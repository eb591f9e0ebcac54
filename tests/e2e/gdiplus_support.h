// GDI+ for the tests' own pictures: screenshots saved as PNG and picture
// files written in other formats. The program itself does not use GDI+.
#pragma once

#include "platform/windows_win32.h"

#include <objidl.h>  // gdiplus.h needs it with WIN32_LEAN_AND_MEAN
#include <gdiplus.h>

#include "platform/handles_win32.h"

namespace vistrel {

// GDI+ started for as long as the owner lives.
class GdiplusSession : NonCopyable {
 public:
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiplusSession() {
    if (ok_) Gdiplus::GdiplusShutdown(token_);
  }
  bool ok() const { return ok_; }

 private:
  ULONG_PTR token_ = 0;
  bool ok_ = false;
};
// A GDI+ bitmap of the flat API.
class GdipBitmap : NonCopyable {
 public:
  GdipBitmap() = default;
  ~GdipBitmap() {
    if (bitmap_) Gdiplus::DllExports::GdipDisposeImage(bitmap_);
  }
  Gdiplus::GpBitmap* get() const { return bitmap_; }
  Gdiplus::GpBitmap** out() { return &bitmap_; }

 private:
  Gdiplus::GpBitmap* bitmap_ = nullptr;
};

}  // namespace vistrel
