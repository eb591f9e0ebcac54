/*
 * Turns a module's RCDATA resources into memory streams, and decodes a stream's first frame with
 * WIC into an Image. DecodeWithWic chains decoder, frame and a converter to 32bpp premultiplied
 * BGRA, and stops at the first failed step. The caller can then refuse the size before the
 * converter copies the pixels directly into a new Image.
 */
#include "platform/wic_decode_win32.h"

#include <shlwapi.h>

#include "platform/handles_win32.h"
#include "platform/image.h"

namespace vistrel {

IStream* ResourceStream(HMODULE module, int id) {
  constexpr WORD kRcData = 10;  // RT_RCDATA
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(kRcData));
  if (!found) return nullptr;
  HGLOBAL loaded = LoadResource(module, found);
  // LockResource is called only when LoadResource gave a handle; either failing ends in null
  // below.
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = SizeofResource(module, found);
  if (!bytes || size == 0) return nullptr;
  // The stream is built over the resource's bytes and size; null when the shell cannot create it.
  return SHCreateMemStream(static_cast<const BYTE*>(bytes), size);
}

bool DecodeWithWic(IWICImagingFactory* factory, IStream* stream, const std::function<bool(UINT, UINT)>& sizeOk,
                   Image& out) {
  if (!factory || !stream) return false;
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  ComRef<IWICFormatConverter> converter;
  if (FAILED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())) ||
      FAILED(decoder.get()->GetFrame(0, frame.out())) || FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter.get()->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                         nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
    return false;
  }
  UINT width = 0, height = 0;
  // sizeOk runs before the Image is constructed, so a refused size allocates nothing.
  if (FAILED(converter.get()->GetSize(&width, &height)) || !sizeOk(width, height)) return false;
  Image image(static_cast<int>(width), static_cast<int>(height));
  // WIC writes straight into our pixels.
  const UINT stride = width * 4;
  if (FAILED(converter.get()->CopyPixels(nullptr, stride, stride * height,
                                          reinterpret_cast<BYTE*>(image.pixels.data())))) {
    return false;
  }
  // out changes only here, after every step has succeeded.
  out = std::move(image);
  return true;
}

}  // namespace vistrel
