// Win32Platform: decoding pictures (BMP, JPEG, GIF's first frame) with WIC,
// or GDI+ where WIC is missing, from a file or from a texture resource.
#include "platform/platform_win32.h"

#include <algorithm>
#include <memory>
#include <new>

#include "assets/resource_ids.h"
#include "platform/gdiplus_decode_win32.h"
#include "platform/handles_win32.h"
#include "platform/image.h"
#include "platform/picture_header_win32.h"
#include "platform/text_win32.h"
#include "platform/wic_win32.h"

#include <shlwapi.h>
#include <wincodec.h>

namespace vistrel {
namespace {

bool SizeAllowed(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// WIC hands the pixels straight from its decoder into ours, band by band as
// they are asked for, so the picture need never be held whole on our side.
// GDI+ keeps the decoder's pixels and a bitmap of its own besides, so it
// serves only where WIC is missing, as on a Windows XP without it.
class WicReader final : public PictureReader {
 public:
  enum class Result { Opened, Refused };

  Result Open(IWICImagingFactory* factory, IStream* stream) {
    ComRef<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())) ||
        FAILED(decoder.get()->GetFrame(0, frame_.out()))) {
      return Result::Refused;
    }
    WICPixelFormatGUID format{};
    if (FAILED(frame_.get()->GetPixelFormat(&format))) return Result::Refused;
    // Opaque pictures come straight from the decoder, spread out here; the
    // others through a converter, premultiplied where the picture may be
    // transparent: a transparent GIF pixel comes out black, as on the
    // picture box's black background.
    if (IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
      bytesPerPixel_ = 3;
    } else if (IsEqualGUID(format, GUID_WICPixelFormat32bppBGR)) {
      bytesPerPixel_ = 4;
    } else {
      if (FAILED(factory->CreateFormatConverter(converter_.out())) ||
          FAILED(converter_.get()->Initialize(frame_.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                              nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
        return Result::Refused;
      }
      bytesPerPixel_ = 4;
    }
    UINT width = 0, height = 0;
    if (FAILED(Source()->GetSize(&width, &height)) || !SizeAllowed(width, height)) return Result::Refused;
    width_ = int(width);
    height_ = int(height);
    return Result::Opened;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  bool ReadRows(int first, int count, uint32_t* dest) override {
    if (first < 0 || count < 0 || first > height_ - count) return false;
    if (count == 0) return true;
    const UINT stride = UINT(width_) * UINT(bytesPerPixel_);
    const WICRect rows{0, first, width_, count};
    BYTE* bytes = reinterpret_cast<BYTE*>(dest);
    if (FAILED(Source()->CopyPixels(&rows, stride, stride * UINT(count), bytes))) return false;
    const size_t pixels = size_t(count) * size_t(width_);
    if (bytesPerPixel_ == 3) {
      // Spread in place from the end, where no pixel is overwritten before it is read.
      for (size_t i = pixels; i-- > 0;) {
        const BYTE* p = bytes + i * 3;
        dest[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
      }
    } else {
      for (size_t i = 0; i < pixels; ++i) dest[i] &= 0x00FFFFFFu;
    }
    return true;
  }

 private:
  IWICBitmapSource* Source() const {
    return converter_ ? static_cast<IWICBitmapSource*>(converter_.get()) : frame_.get();
  }

  ComRef<IWICBitmapFrameDecode> frame_;
  ComRef<IWICFormatConverter> converter_;
  int bytesPerPixel_ = 4;
  int width_ = 0, height_ = 0;
};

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
std::unique_ptr<PictureReader> Win32Platform::Open(IStream* stream) {
  PictureSize stated;
  if (!ReadPictureSize(stream, stated) || !SizeAllowed(stated.width, stated.height)) return nullptr;
  LARGE_INTEGER start{};
  if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) return nullptr;
  if (decoder_ == Decoder::Automatic) {
    if (!wic_) wic_ = std::make_unique<WicSession>();
    if (wic_->factory()) {
      auto wic = std::make_unique<WicReader>();
      if (wic->Open(wic_->factory(), stream) != WicReader::Result::Opened) return nullptr;
      return wic;
    }
  }
  // GDI+ starts only for the pictures that need it.
  Image image;
  if (!StartGdiplus() || FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
      !DecodeOpaqueWithGdiplus(stream, image)) {
    return nullptr;
  }
  return ReaderOver(std::move(image));
}

bool Win32Platform::Decode(IStream* stream, Image& out) {
  std::unique_ptr<PictureReader> reader = Open(stream);
  if (!reader) return false;
  Image image(reader->Width(), reader->Height());
  if (!reader->ReadRows(0, image.height, image.pixels.data())) return false;
  out = std::move(image);
  return true;
}

namespace {

ComRef<IStream>* OpenFileStream(const std::string& path, ComRef<IStream>& stream) {
  if (path.empty()) return nullptr;
  if (FAILED(SHCreateStreamOnFileEx(Utf8ToWide(path).c_str(), STGM_READ | STGM_SHARE_DENY_WRITE,
                                    FILE_ATTRIBUTE_NORMAL, FALSE, nullptr, stream.out()))) {
    return nullptr;
  }
  return &stream;
}

}  // namespace

bool Win32Platform::LoadPicture(const std::string& path, Image& out) {
  try {
    ComRef<IStream> stream;
    return OpenFileStream(path, stream) && Decode(stream.get(), out);
  } catch (const std::bad_alloc&) {
    return false;  // no room for the pixels after all
  }
}

std::unique_ptr<PictureReader> Win32Platform::OpenPicture(const std::string& path) {
  try {
    ComRef<IStream> stream;
    // The decoder keeps its own reference to the stream for as long as it reads.
    return OpenFileStream(path, stream) ? Open(stream.get()) : nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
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
