#include "platform/bmp_gdi_win32.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/bmp_indexed.h"
#include "platform/handles_win32.h"
#include "platform/picture_header_win32.h"

namespace vistrel {
namespace {

// The stream's bytes by offset, the stream held for as long as they are read.
class HeldStreamSource final : public ByteSource {
 public:
  explicit HeldStreamSource(IStream* stream)
      : stream_((stream->AddRef(), stream)), source_(stream) {}
  size_t ReadUpTo(uint64_t offset, void* buffer, size_t n) override {
    return source_.ReadUpTo(offset, buffer, n);
  }

 private:
  ComRef<IStream> stream_;
  StreamSource source_;
};

// The layout's BITMAPINFO in the form every GDI takes: the plain 40-byte
// header, then the three colour masks for bit fields.
std::vector<uint8_t> GdiInfo(const BmpLayout& layout) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = layout.width;
  info.biPlanes = 1;
  info.biBitCount = WORD(layout.bits);
  info.biCompression = layout.coding == BmpCoding::BitFields ? BI_BITFIELDS : BI_RGB;
  std::vector<uint8_t> bytes(sizeof info +
                             (layout.coding == BmpCoding::BitFields ? sizeof layout.masks : 0));
  std::memcpy(bytes.data(), &info, sizeof info);
  if (layout.coding == BmpCoding::BitFields)
    std::memcpy(bytes.data() + sizeof info, layout.masks.data(), sizeof layout.masks);
  return bytes;
}

class GdiBmpReader final : public GuardedReader {
 public:
  GdiBmpReader(IStream* stream, const BmpLayout& layout)
      : source_(stream), layout_(layout), info_(GdiInfo(layout)) {}
  ~GdiBmpReader() override {
    if (dc_) {
      if (old_) SelectObject(dc_, old_);
      DeleteDC(dc_);
    }
    if (section_) DeleteObject(section_);
  }
  GdiBmpReader(const GdiBmpReader&) = delete;
  GdiBmpReader& operator=(const GdiBmpReader&) = delete;

  // A 32-bit surface for a chunk of rows, of at most a few megapixels.
  bool Start() {
    chunkRows_ = std::clamp(int((4 << 20) / layout_.width), 1, std::min(256, layout_.height));
    BITMAPINFO target{};
    target.bmiHeader.biSize = sizeof target.bmiHeader;
    target.bmiHeader.biWidth = layout_.width;
    target.bmiHeader.biHeight = -chunkRows_;  // top-down, as our rows
    target.bmiHeader.biPlanes = 1;
    target.bmiHeader.biBitCount = 32;
    target.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) return false;
    section_ = CreateDIBSection(dc_, &target, DIB_RGB_COLORS, &surface_, nullptr, 0);
    if (!section_ || !surface_) return false;
    old_ = SelectObject(dc_, section_);
    return old_ != nullptr;
  }

  int Width() const override { return layout_.width; }
  int Height() const override { return layout_.height; }

 private:
  bool Rows(int first, int count, uint32_t* dest) override {
    for (int done = 0; done < count;) {
      const int rows = std::min(chunkRows_, count - done);
      if (!Draw(first + done, rows)) return false;
      const size_t pixels = size_t(rows) * size_t(layout_.width);
      const uint32_t* from = static_cast<const uint32_t*>(surface_);
      uint32_t* to = dest + size_t(done) * size_t(layout_.width);
      // GDI draws a bitmap without its alpha; so do we.
      for (size_t i = 0; i < pixels; ++i) to[i] = from[i] & 0x00FFFFFFu;
      done += rows;
    }
    return true;
  }

  // Rows first .. first + rows - 1 (top-down) onto the surface. They lie
  // together in the file, so they are a bitmap of their own.
  bool Draw(int first, int rows) {
    const int fileRow = layout_.topDown ? first : layout_.height - first - rows;
    bits_.resize(size_t(layout_.stride) * size_t(rows));
    if (!source_.ReadAt(layout_.bitsAt + uint64_t(fileRow) * layout_.stride, bits_.data(),
                        bits_.size()))
      return false;  // cut short
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(info_.data());
    info->bmiHeader.biHeight = layout_.topDown ? -rows : rows;
    const int drawn = StretchDIBits(dc_, 0, 0, layout_.width, rows, 0, 0, layout_.width, rows,
                                    bits_.data(), info, DIB_RGB_COLORS, SRCCOPY);
    GdiFlush();
    return drawn > 0 && drawn != int(GDI_ERROR);
  }

  HeldStreamSource source_;
  BmpLayout layout_;
  std::vector<uint8_t> info_;  // BITMAPINFOHEADER and the masks
  int chunkRows_ = 1;
  HDC dc_ = nullptr;
  HBITMAP section_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* surface_ = nullptr;
  std::vector<uint8_t> bits_;
};

}  // namespace

std::unique_ptr<PictureReader> OpenIndexedBmp(IStream* stream, const BmpLayout& layout) {
  STATSTG stat{};
  if (!stream || FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return nullptr;
  return OpenIndexedBmp(std::make_unique<HeldStreamSource>(stream), stat.cbSize.QuadPart, layout);
}

std::unique_ptr<PictureReader> OpenBmpWithGdi(IStream* stream, const BmpLayout& layout) {
  if (!stream || layout.Indexed() || layout.width <= 0 || layout.height <= 0) return nullptr;
  auto reader = std::make_unique<GdiBmpReader>(stream, layout);
  if (!reader->Start()) return nullptr;
  return reader;
}

}  // namespace vistrel
