// Win32Platform: decoding pictures (BMP, JPEG, GIF's first frame) with WIC,
// bitmaps of colour indices with the portable reader and the bitmaps that
// WIC refuses with GDI, from a file or from a texture resource.
#include "platform/platform_win32.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "assets/resource_ids.h"
#include "platform/bmp_gdi_win32.h"
#include "platform/wic_decode_win32.h"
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
class WicReader final : public GuardedReader {
 public:
  // The picture is the size its header states, already allowed; the
  // decoder's first frame stands at its place in it (a GIF's frame may
  // cover only part of it).
  bool Open(IWICImagingFactory* factory, IStream* stream, const PictureSize& stated) {
    ComRef<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())) ||
        FAILED(decoder.get()->GetFrame(0, frame_.out()))) {
      return false;
    }
    GUID container{};
    const bool bitmap =
        SUCCEEDED(decoder.get()->GetContainerFormat(&container)) && IsEqualGUID(container, GUID_ContainerFormatBmp);
    WICPixelFormatGUID format{};
    if (FAILED(frame_.get()->GetPixelFormat(&format))) return false;
    // Opaque pictures come straight from the decoder, spread out here; the
    // others through a converter. A bitmap's alpha is ignored, as GDI
    // ignores it; elsewhere premultiplied, so that a transparent GIF pixel
    // comes out black, as on the picture box's black background.
    if (IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
      bytesPerPixel_ = 3;
    } else if (IsEqualGUID(format, GUID_WICPixelFormat32bppBGR) ||
               (bitmap && IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA))) {
      bytesPerPixel_ = 4;
    } else {
      const WICPixelFormatGUID& to = bitmap ? GUID_WICPixelFormat32bppBGR : GUID_WICPixelFormat32bppPBGRA;
      if (FAILED(factory->CreateFormatConverter(converter_.out())) ||
          FAILED(converter_.get()->Initialize(frame_.get(), to, WICBitmapDitherTypeNone, nullptr, 0.0,
                                              WICBitmapPaletteTypeCustom))) {
        return false;
      }
      bytesPerPixel_ = 4;
    }
    UINT width = 0, height = 0;
    if (FAILED(Source()->GetSize(&width, &height)) || !SizeAllowed(width, height)) return false;
    frameWidth_ = int(width);
    frameHeight_ = int(height);
    width_ = int(stated.width);
    height_ = int(stated.height);
    frameLeft_ = int(std::min<long long>(stated.frameLeft, width_));
    frameTop_ = int(std::min<long long>(stated.frameTop, height_));
    return true;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }

 private:
  bool Rows(int first, int count, uint32_t* dest) override {
    if (frameLeft_ == 0 && frameTop_ == 0 && frameWidth_ == width_ && frameHeight_ == height_)
      return ReadFrameRows(first, count, dest);
    // The frame's part of these rows, on black.
    std::fill_n(dest, size_t(count) * size_t(width_), 0u);
    const int y0 = std::max(first, frameTop_), y1 = std::min(first + count, frameTop_ + frameHeight_);
    const int columns = std::min(frameWidth_, width_ - frameLeft_);
    if (y0 >= y1 || columns <= 0) return true;
    scratch_.resize(size_t(y1 - y0) * size_t(frameWidth_));
    if (!ReadFrameRows(y0 - frameTop_, y1 - y0, scratch_.data())) return false;
    for (int y = y0; y < y1; ++y) {
      std::copy_n(&scratch_[size_t(y - y0) * size_t(frameWidth_)], columns,
                  dest + size_t(y - first) * size_t(width_) + size_t(frameLeft_));
    }
    return true;
  }

  IWICBitmapSource* Source() const {
    return converter_ ? static_cast<IWICBitmapSource*>(converter_.get()) : frame_.get();
  }

  // The frame's own rows, frameWidth_ pixels a row.
  bool ReadFrameRows(int first, int count, uint32_t* dest) {
    if (count == 0) return true;
    const UINT stride = UINT(frameWidth_) * UINT(bytesPerPixel_);
    const WICRect rows{0, first, frameWidth_, count};
    BYTE* bytes = reinterpret_cast<BYTE*>(dest);
    if (FAILED(Source()->CopyPixels(&rows, stride, stride * UINT(count), bytes))) return false;
    const size_t pixels = size_t(count) * size_t(frameWidth_);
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

  ComRef<IWICBitmapFrameDecode> frame_;
  ComRef<IWICFormatConverter> converter_;
  int bytesPerPixel_ = 4;
  int width_ = 0, height_ = 0;
  int frameLeft_ = 0, frameTop_ = 0, frameWidth_ = 0, frameHeight_ = 0;
  std::vector<uint32_t> scratch_;
};

}  // namespace

// The size comes from the header before any decoder sees the stream: some
// decoders (Wine's among them) decode every pixel as soon as they open it.
// Bitmaps of colour indices are read here, never by a decoder, and a
// bitmap whose layout is damaged goes to none.
std::unique_ptr<PictureReader> Win32Platform::Open(IStream* stream) {
  PictureSize stated;
  if (!ReadPictureSize(stream, stated) || !SizeAllowed(stated.width, stated.height)) return nullptr;
  StreamSource source(stream);
  BmpLayout bmp;
  const BmpRead layout = ReadBmpLayout(source, bmp);
  if (layout == BmpRead::Refused) return nullptr;
  if (layout == BmpRead::Layout && bmp.Indexed()) return OpenIndexedBmp(stream, bmp);
  if (!wic_) wic_ = std::make_unique<WicSession>();
  if (wic_->factory()) {
    // A GIF's decoder reads every frame as it opens the stream: it gets the
    // first image alone.
    ComRef<IStream> decoderStream(DecoderStream(stream));
    if (!decoderStream) return nullptr;
    auto wic = std::make_unique<WicReader>();
    if (wic->Open(wic_->factory(), decoderStream.get(), stated)) return wic;
  }
  // Windows draws every bitmap with GDI, which takes some that WIC refuses.
  if (layout != BmpRead::Layout) return nullptr;
  return OpenBmpWithGdi(stream, bmp);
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
