// Small owners for GDI: device contexts, objects and selections, each given
// back in its destructor.
#pragma once

#include "platform/windows_win32.h"

namespace vistrel {

// A GDI object (font, brush, bitmap) deleted with DeleteObject.
template <class T>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(T handle) : handle_(handle) {}
  ~GdiObject() { Reset(); }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  GdiObject(GdiObject&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = other.handle_;
      other.handle_ = nullptr;
    }
    return *this;
  }

  T get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset(T handle = nullptr) {
    if (handle_) DeleteObject(handle_);
    handle_ = handle;
  }

 private:
  T handle_ = nullptr;
};

// An object selected into a DC for as long as the owner lives.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
  ~Selection() {
    if (old_) SelectObject(dc_, old_);
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// BeginPaint ... EndPaint.
class PaintDc {
 public:
  explicit PaintDc(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &ps_)) {}
  ~PaintDc() { EndPaint(hwnd_, &ps_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;

  HDC get() const { return dc_; }
  const RECT& area() const { return ps_.rcPaint; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// A memory DC with a bitmap of the given size selected into it: draw there,
// then copy to the screen in one go.
class BackBuffer {
 public:
  BackBuffer(HDC screen, int width, int height)
      : width_(width),
        height_(height),
        dc_(CreateCompatibleDC(screen)),
        bitmap_(CreateCompatibleBitmap(screen, width > 0 ? width : 1, height > 0 ? height : 1)),
        selection_(dc_.get(), bitmap_.get()) {}
  ~BackBuffer() = default;
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  bool ok() const { return dc_.get() != nullptr && bitmap_; }
  HDC get() const { return dc_.get(); }
  void CopyTo(HDC screen) const { BitBlt(screen, 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY); }

 private:
  class MemoryDc {
   public:
    explicit MemoryDc(HDC dc) : dc_(dc) {}
    ~MemoryDc() {
      if (dc_) DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC get() const { return dc_; }

   private:
    HDC dc_;
  };

  int width_, height_;
  MemoryDc dc_;  // destroyed last, once the bitmap is unselected and deleted
  GdiObject<HBITMAP> bitmap_;
  Selection selection_;
};

}  // namespace vistrel
