// Win32Platform: decoding pictures (BMP, JPEG, GIF's first frame) with GDI+,
// from a file or from a texture resource.
#include "app/win32_platform_win32.h"

#include <new>

#include "app/win32_picture_size_win32.h"
#include "assets/resource_ids.h"
#include "settings/handles_win32.h"
#include "settings/text_win32.h"
#include "wallpaper/image.h"

#include <shlwapi.h>

namespace vistrel {
namespace {

namespace gp = Gdiplus::DllExports;

bool SizeAllowed(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// The size comes from the header before GDI+ sees the stream: some GDI+
// builds (Wine's among them) decode every pixel as soon as the bitmap is made.
bool Decode(IStream* stream, Image& out) {
  PictureSize stated;
  if (!ReadPictureSize(stream, stated) || !SizeAllowed(stated.width, stated.height)) return false;
  LARGE_INTEGER start{};
  if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) return false;

  GdipBitmap bitmap;
  if (gp::GdipCreateBitmapFromStream(stream, bitmap.out()) != Gdiplus::Ok) return false;
  UINT width = 0, height = 0;
  if (gp::GdipGetImageWidth(bitmap.get(), &width) != Gdiplus::Ok ||
      gp::GdipGetImageHeight(bitmap.get(), &height) != Gdiplus::Ok || !SizeAllowed(width, height)) {
    return false;
  }

  Image image(static_cast<int>(width), static_cast<int>(height));
  // GDI+ writes straight into our pixels. Premultiplied alpha leaves a
  // transparent GIF pixel black, as on the picture box's black background.
  Gdiplus::BitmapData data{};
  data.Width = width;
  data.Height = height;
  data.Stride = INT(width * 4);
  data.PixelFormat = PixelFormat32bppPARGB;
  data.Scan0 = image.pixels.data();
  Gdiplus::GpRect all(0, 0, INT(width), INT(height));
  if (gp::GdipBitmapLockBits(bitmap.get(), &all,
                             Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                             PixelFormat32bppPARGB, &data) != Gdiplus::Ok) {
    return false;
  }
  const bool unlocked = gp::GdipBitmapUnlockBits(bitmap.get(), &data) == Gdiplus::Ok;
  if (!unlocked) return false;
  for (uint32_t& p : image.pixels) p &= 0x00FFFFFFu;
  out = std::move(image);
  return true;
}

}  // namespace

bool Win32Platform::StartGdiplus() {
  if (!gdiplus_) gdiplus_ = std::make_unique<GdiplusSession>();
  return gdiplus_->ok();
}

bool Win32Platform::LoadPicture(const std::string& path, Image& out) {
  try {
    if (path.empty() || !StartGdiplus()) return false;
    ComRef<IStream> stream;
    if (FAILED(SHCreateStreamOnFileEx(Utf8ToWide(path).c_str(), STGM_READ | STGM_SHARE_DENY_WRITE,
                                      FILE_ATTRIBUTE_NORMAL, FALSE, nullptr, stream.out()))) {
      return false;
    }
    return Decode(stream.get(), out);
  } catch (const std::bad_alloc&) {
    return false;  // no room for the pixels after all
  }
}

bool Win32Platform::LoadTexture(int number, Image& out) {
  if (number < 1 || number > 9) return false;
  try {
    if (!StartGdiplus()) return false;
    HMODULE module = resources_ ? resources_ : GetModuleHandleW(nullptr);
    constexpr WORD kRcData = 10;  // RT_RCDATA
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDR_TEXTURE_FIRST + number - 1),
                                MAKEINTRESOURCEW(kRcData));
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(module, found);
    if (!bytes || size == 0) return false;
    ComRef<IStream> stream(SHCreateMemStream(static_cast<const BYTE*>(bytes), size));
    return stream && Decode(stream.get(), out);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace vistrel
