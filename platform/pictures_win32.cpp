// Win32Platform: decoding pictures (BMP, JPEG, GIF's first frame) with GDI+,
// from a file or from a texture resource.
#include "platform/platform_win32.h"

#include <new>

#include "assets/resource_ids.h"
#include "platform/gdiplus_decode_win32.h"
#include "platform/handles_win32.h"
#include "platform/image.h"
#include "platform/picture_header_win32.h"
#include "platform/text_win32.h"

#include <shlwapi.h>
#include <wincodec.h>

namespace vistrel {
namespace {

bool SizeAllowed(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// WIC hands the pixels straight from its decoder into ours. GDI+ keeps the
// decoder's pixels and a bitmap of its own besides (a 6000 x 4000 photo
// would take three copies at once), so it serves only where WIC is missing,
// as on a Windows XP without it.
enum class WicResult { Decoded, Refused, Unavailable };

WicResult DecodeWithWic(IStream* stream, Image& out) {
  ComInit com;  // this thread may not have COM yet; a second start is harmless
  ComRef<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out())))) {
    return WicResult::Unavailable;
  }
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  ComRef<IWICFormatConverter> converter;
  if (FAILED(factory.get()->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                    decoder.out())) ||
      FAILED(decoder.get()->GetFrame(0, frame.out())) ||
      FAILED(factory.get()->CreateFormatConverter(converter.out()))) {
    return WicResult::Refused;
  }
  // Premultiplied where the picture may be transparent: a transparent GIF
  // pixel comes out black, as on the picture box's black background. Opaque
  // pictures take the plain conversion, which is much cheaper.
  WICPixelFormatGUID source{};
  const bool opaque = SUCCEEDED(frame.get()->GetPixelFormat(&source)) &&
                      (IsEqualGUID(source, GUID_WICPixelFormat24bppBGR) ||
                       IsEqualGUID(source, GUID_WICPixelFormat32bppBGR));
  if (FAILED(converter.get()->Initialize(
          frame.get(), opaque ? GUID_WICPixelFormat32bppBGR : GUID_WICPixelFormat32bppPBGRA,
          WICBitmapDitherTypeNone, nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
    return WicResult::Refused;
  }
  UINT width = 0, height = 0;
  if (FAILED(converter.get()->GetSize(&width, &height)) || !SizeAllowed(width, height))
    return WicResult::Refused;
  Image image(static_cast<int>(width), static_cast<int>(height));
  // In bands: a converter may stage the rows it is asked for in a buffer of
  // its own, and a whole photo at once would double the peak.
  const UINT stride = width * 4;
  constexpr UINT kBandRows = 256;
  for (UINT y = 0; y < height; y += kBandRows) {
    const UINT rows = height - y < kBandRows ? height - y : kBandRows;
    const WICRect band{0, INT(y), INT(width), INT(rows)};
    BYTE* dest = reinterpret_cast<BYTE*>(image.pixels.data()) + size_t(y) * stride;
    if (FAILED(converter.get()->CopyPixels(&band, stride, stride * rows, dest)))
      return WicResult::Refused;
  }
  for (uint32_t& p : image.pixels) p &= 0x00FFFFFFu;
  out = std::move(image);
  return WicResult::Decoded;
}

// Premultiplied alpha leaves a transparent GIF pixel black, as on the
// picture box's black background; the alpha itself goes.
bool DecodeOpaqueWithGdiplus(IStream* stream, Image& out) {
  if (!DecodeWithGdiplus(stream, [](UINT w, UINT h) { return SizeAllowed(w, h); }, out))
    return false;
  for (uint32_t& p : out.pixels) p &= 0x00FFFFFFu;
  return true;
}

}  // namespace

bool Win32Platform::StartGdiplus() {
  if (!gdiplus_) gdiplus_ = std::make_unique<GdiplusSession>();
  return gdiplus_->ok();
}

// The size comes from the header before any decoder sees the stream: some
// decoders (Wine's among them) decode every pixel as soon as they open it.
bool Win32Platform::Decode(IStream* stream, Image& out) {
  PictureSize stated;
  if (!ReadPictureSize(stream, stated) || !SizeAllowed(stated.width, stated.height)) return false;
  LARGE_INTEGER start{};
  if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) return false;
  const bool wic = decoder_ == Decoder::Automatic;
  switch (wic ? DecodeWithWic(stream, out) : WicResult::Unavailable) {
    case WicResult::Decoded:
      return true;
    case WicResult::Refused:
      return false;
    case WicResult::Unavailable:
      break;
  }
  // GDI+ starts only for the pictures that need it.
  if (!StartGdiplus() || FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) return false;
  return DecodeOpaqueWithGdiplus(stream, out);
}

bool Win32Platform::LoadPicture(const std::string& path, Image& out) {
  try {
    if (path.empty()) return false;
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
    HMODULE module = resources_ ? resources_ : GetModuleHandleW(nullptr);
    ComRef<IStream> stream(ResourceStream(module, IDR_TEXTURE_FIRST + number - 1));
    return stream && Decode(stream.get(), out);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace vistrel
