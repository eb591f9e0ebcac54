#include "platform/bmp_gdi_win32.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/handles_win32.h"
#include "platform/picture_header_win32.h"

namespace vistrel {
namespace {

constexpr DWORD kAlphaBitfields = 6;  // BI_ALPHABITFIELDS: bit fields with an alpha mask

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The file's BITMAPINFO in the form every GDI takes: the plain 40-byte
// header, then the three colour masks or the colour table.
struct BmpLayout {
  int width = 0, height = 0;  // height positive
  bool topDown = false;
  uint64_t bitsAt = 0, stride = 0;
  std::vector<uint8_t> info;  // BITMAPINFOHEADER and what follows it
};

bool ReadLayout(ByteSource& in, BmpLayout& out) {
  uint8_t h[14 + 124] = {};
  if (!in.ReadAt(0, h, 18) || h[0] != 'B' || h[1] != 'M') return false;
  const uint32_t headerSize = Le32(h + 14);
  const bool core = headerSize == 12;
  if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124) {
    return false;
  }
  if (!in.ReadAt(0, h, 14 + headerSize)) return false;
  const uint8_t* b = h + 14;
  long long width, height;
  unsigned bits;
  DWORD compression = BI_RGB;
  uint32_t used = 0;
  if (core) {
    width = Le16(b + 4);
    height = Le16(b + 6);
    bits = Le16(b + 10);
  } else {
    width = int32_t(Le32(b + 4));
    height = int32_t(Le32(b + 8));
    bits = Le16(b + 14);
    compression = Le32(b + 16);
    used = Le32(b + 32);
  }
  const bool fields = compression == BI_BITFIELDS || compression == kAlphaBitfields;
  const bool drawable = (compression == BI_RGB && (bits == 1 || bits == 4 || bits == 8 || bits == 16 ||
                                                   bits == 24 || bits == 32)) ||
                        (fields && (bits == 16 || bits == 32));
  if (!drawable || width <= 0 || height == 0 || height == INT32_MIN) return false;
  out.width = int(width);
  out.topDown = height < 0;
  out.height = int(height < 0 ? -height : height);
  out.stride = (uint64_t(out.width) * bits + 31) / 32 * 4;

  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = out.width;
  info.biPlanes = 1;
  info.biBitCount = WORD(bits);
  info.biCompression = fields ? BI_BITFIELDS : BI_RGB;
  uint64_t at = 14 + headerSize;  // what follows the header
  std::vector<uint8_t> extra;
  if (fields) {
    // In the header from its 52-byte form on, after it before that.
    uint8_t masks[12];
    if (headerSize >= 52) {
      std::memcpy(masks, b + 40, sizeof masks);
    } else {
      if (!in.ReadAt(at, masks, sizeof masks)) return false;
      at += compression == kAlphaBitfields ? 16 : 12;
    }
    extra.assign(masks, masks + sizeof masks);
  } else if (bits <= 8) {
    const uint32_t most = 1u << bits;
    const uint32_t colours = used == 0 || used > most ? most : used;
    const unsigned entry = core ? 3 : 4;
    std::vector<uint8_t> table(size_t(colours) * entry);
    if (!in.ReadAt(at, table.data(), table.size())) return false;
    at += table.size();
    extra.resize(size_t(colours) * 4, 0);
    for (uint32_t i = 0; i < colours; ++i) std::memcpy(&extra[i * 4], &table[i * entry], 3);
    info.biClrUsed = colours;
  } else {
    at += uint64_t(used) * 4;  // a table that only suggests colours for a palette screen
  }
  const uint32_t stated = Le32(h + 10);
  out.bitsAt = stated != 0 ? stated : at;
  out.info.resize(sizeof info + extra.size());
  std::memcpy(out.info.data(), &info, sizeof info);
  if (!extra.empty()) std::memcpy(out.info.data() + sizeof info, extra.data(), extra.size());
  return true;
}

class GdiBmpReader final : public GuardedReader {
 public:
  GdiBmpReader(IStream* stream, BmpLayout layout)
      : stream_((stream->AddRef(), stream)), source_(stream), layout_(std::move(layout)) {}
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
    if (!source_.ReadAt(layout_.bitsAt + uint64_t(fileRow) * layout_.stride, bits_.data(), bits_.size()))
      return false;  // cut short
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(layout_.info.data());
    info->bmiHeader.biHeight = layout_.topDown ? -rows : rows;
    const int drawn = StretchDIBits(dc_, 0, 0, layout_.width, rows, 0, 0, layout_.width, rows,
                                    bits_.data(), info, DIB_RGB_COLORS, SRCCOPY);
    GdiFlush();
    return drawn > 0 && drawn != int(GDI_ERROR);
  }

  ComRef<IStream> stream_;  // read from for as long as the reader lives
  StreamSource source_;
  BmpLayout layout_;
  int chunkRows_ = 1;
  HDC dc_ = nullptr;
  HBITMAP section_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* surface_ = nullptr;
  std::vector<uint8_t> bits_;
};

}  // namespace

std::unique_ptr<PictureReader> OpenBmpWithGdi(IStream* stream) {
  if (!stream) return nullptr;
  StreamSource source(stream);
  BmpLayout layout;
  if (!ReadLayout(source, layout)) return nullptr;
  auto reader = std::make_unique<GdiBmpReader>(stream, std::move(layout));
  if (!reader->Start()) return nullptr;
  return reader;
}

}  // namespace vistrel
