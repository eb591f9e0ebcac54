/*
 * Turns a module's raw data resource into a memory stream, and decodes a stream with GDI+ straight
 * into an Image. The decoder asks the caller's size check before allocating any pixels, then has
 * GDI+ convert the whole bitmap into the Image's own buffer.
 */
#include "platform/gdiplus_decode_win32.h"

#include <shlwapi.h>

#include "platform/handles_win32.h"
#include "platform/image.h"

namespace vistrel {

namespace gp = Gdiplus::DllExports;

IStream* ResourceStream(HMODULE module, int id) {
  constexpr WORD kRcData = 10;  // RT_RCDATA
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(kRcData));
  if (!found) return nullptr;
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = SizeofResource(module, found);
  // An empty resource is treated the same as a missing one.
  if (!bytes || size == 0) return nullptr;
  return SHCreateMemStream(static_cast<const BYTE*>(bytes), size);
}

bool DecodeWithGdiplus(IStream* stream, const std::function<bool(UINT, UINT)>& sizeOk, Image& out) {
  GdipBitmap bitmap;
  if (gp::GdipCreateBitmapFromStream(stream, bitmap.out()) != Gdiplus::Ok) return false;
  UINT width = 0, height = 0;
  if (gp::GdipGetImageWidth(bitmap.get(), &width) != Gdiplus::Ok ||
      gp::GdipGetImageHeight(bitmap.get(), &height) != Gdiplus::Ok || !sizeOk(width, height)) {
    return false;
  }
  // Allocated only after sizeOk has accepted the size.
  Image image(static_cast<int>(width), static_cast<int>(height));
  // GDI+ writes straight into our pixels.
  Gdiplus::BitmapData data{};
  data.Width = width;
  data.Height = height;
  // One 4-byte word per pixel with no row padding, matching Image's layout: width 100 gives a
  // stride of 400 bytes.
  data.Stride = INT(width * 4);
  data.PixelFormat = PixelFormat32bppPARGB;
  data.Scan0 = image.pixels.data();
  Gdiplus::GpRect all(0, 0, INT(width), INT(height));
  // UserInputBuf makes GDI+ write the converted pixels into Scan0, our buffer, instead of its own.
  if (gp::GdipBitmapLockBits(bitmap.get(), &all,
                             Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                             PixelFormat32bppPARGB, &data) != Gdiplus::Ok) {
    return false;
  }
  if (gp::GdipBitmapUnlockBits(bitmap.get(), &data) != Gdiplus::Ok) return false;
  // out changes only on full success; every failure leaves it as it was.
  out = std::move(image);
  return true;
}

}  // namespace vistrel
