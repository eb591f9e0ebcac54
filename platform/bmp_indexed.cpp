#include "platform/bmp_indexed.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace vistrel {
namespace {

constexpr size_t kChunk = 64 << 10;

// The bytes of a stretch of the source, read a chunk at a time.
class ByteStream {
 public:
  ByteStream(ByteSource& source, uint64_t at, uint64_t end) : source_(source), at_(at), end_(end) {}
  bool Next(uint8_t& b) {
    if (next_ == have_ && !Fill()) return false;
    b = chunk_[next_++];
    return true;
  }
  // The offset of the next byte.
  uint64_t Offset() const { return at_ - have_ + next_; }

 private:
  bool Fill() {
    const uint64_t left = end_ > at_ ? end_ - at_ : 0;
    const size_t n = size_t(std::min<uint64_t>(kChunk, left));
    if (chunk_.size() < n) chunk_.resize(n);  // a band's codes may be a few bytes
    if (n == 0 || !source_.ReadAt(at_, chunk_.data(), n)) {
      end_ = at_;
      return false;
    }
    at_ += n;
    have_ = n;
    next_ = 0;
    return true;
  }

  ByteSource& source_;
  uint64_t at_, end_;  // the next chunk starts at at_
  std::vector<uint8_t> chunk_;
  size_t have_ = 0, next_ = 0;
};

// Where the codes stand: the next code's offset and the pixel it draws,
// by its row from the bottom.
struct RleCursor {
  uint64_t at = 0;
  int x = 0, y = 0;
};

class IndexedBmpReader final : public GuardedReader {
 public:
  IndexedBmpReader(std::unique_ptr<ByteSource> source, uint64_t size, const BmpLayout& layout)
      : source_(std::move(source)), size_(size), layout_(layout) {}

  int Width() const override { return layout_.width; }
  int Height() const override { return layout_.height; }

  // Notes where each row's codes start.
  void IndexRows() {
    const uint64_t end =
        std::min(size_, layout_.bitsAt + RleBytesAtMost(layout_.width, layout_.height));
    rows_.assign(size_t(layout_.height) + 1, RleCursor{});
    size_t noted = 0;
    RleCursor c{layout_.bitsAt, 0, 0};
    ByteStream in(*source_, c.at, end);
    Run(
        in, c, layout_.height,
        [&](const RleCursor& at) {
          while (noted <= size_t(at.y) && noted < size_t(layout_.height)) rows_[noted++] = at;
        },
        nullptr);
    // Rows the codes never reach start where they stopped, and hold nothing.
    while (noted <= size_t(layout_.height)) rows_[noted++] = RleCursor{c.at, 0, layout_.height};
  }

 private:
  bool Rows(int first, int count, uint32_t* dest) override {
    const size_t width = size_t(layout_.width);
    if (layout_.coding == BmpCoding::Plain) return PlainRows(first, count, dest);
    // The band's rows from the bottom: lo .. hi - 1, whose codes lie together.
    const int lo = layout_.height - first - count, hi = layout_.height - first;
    std::fill_n(dest, size_t(count) * width, 0u);
    RleCursor c = rows_[size_t(lo)];
    if (c.y >= hi) return true;
    ByteStream in(*source_, c.at, rows_[size_t(hi)].at);
    Run(in, c, hi, nullptr, [&](int x, int y, unsigned index) {
      dest[size_t(hi - 1 - y) * width + size_t(x)] = layout_.colours[index];
    });
    return true;
  }

  // Runs the codes from c until they reach row stop or end. Before each
  // code, noted(c) if given; each pixel inside the bitmap, paint(x, y,
  // index) if given.
  template <class Noted, class Paint>
  void Run(ByteStream& in, RleCursor& c, int stop, Noted noted, Paint paint) {
    const bool four = layout_.coding == BmpCoding::Rle4;
    const int width = layout_.width;
    // Past the right edge, every column is as good as the edge itself.
    const auto right = [&](int n) { c.x = int(std::min<long long>(width, (long long)c.x + n)); };
    uint8_t n = 0, v = 0;
    while (c.y < stop) {
      c.at = in.Offset();
      if constexpr (!std::is_same_v<Noted, std::nullptr_t>) noted(c);
      if (!in.Next(n) || !in.Next(v)) break;
      if (n > 0) {  // n pixels of one index (RLE4: of two, turn about)
        if constexpr (!std::is_same_v<Paint, std::nullptr_t>) {
          for (int i = 0; i < n && c.x + i < width; ++i)
            paint(c.x + i, c.y, four ? (i % 2 ? v & 15 : v >> 4) : v);
        }
        right(n);
      } else if (v == 0) {  // end of line
        c.x = 0;
        ++c.y;
      } else if (v == 1) {  // end of bitmap
        c.at = in.Offset();
        c.y = stop;
        return;
      } else if (v == 2) {  // delta: right and up
        uint8_t dx = 0, dy = 0;
        if (!in.Next(dx) || !in.Next(dy)) break;
        right(dx);
        c.y += dy;
      } else {  // v indices, one each, padded to 16 bits
        const int bytes = four ? (v + 1) / 2 : v;
        uint8_t b = 0;
        int i = 0;
        for (int k = 0; k < bytes + bytes % 2; ++k) {
          if (!in.Next(b)) break;
          for (int half = 0; half < (four ? 2 : 1) && k < bytes && i < v; ++half, ++i) {
            if constexpr (!std::is_same_v<Paint, std::nullptr_t>) {
              if (c.x + i < width) paint(c.x + i, c.y, four ? (half == 0 ? b >> 4 : b & 15) : b);
            }
          }
        }
        if (i < v) break;  // cut short
        right(v);
      }
    }
    c.at = in.Offset();
  }

  // Uncompressed rows, a chunk of rows at a time.
  bool PlainRows(int first, int count, uint32_t* dest) {
    if (count == 0) return true;
    const size_t width = size_t(layout_.width), stride = size_t(layout_.stride);
    const int chunkRows = int(std::clamp<size_t>((1u << 20) / stride, 1, size_t(count)));
    const unsigned bits = unsigned(layout_.bits), mask = (1u << bits) - 1;
    for (int done = 0; done < count;) {
      const int rows = std::min(chunkRows, count - done);
      const int top = first + done;  // the chunk's first row, from the top
      // The rows lie together in the file: the lowest file row first.
      const uint64_t fileRow = uint64_t(layout_.topDown ? top : layout_.height - top - rows);
      const uint64_t at = layout_.bitsAt + fileRow * stride;
      bytes_.resize(size_t(rows) * stride);
      if (at > size_ || bytes_.size() > size_ - at ||
          !source_->ReadAt(at, bytes_.data(), bytes_.size()))
        return false;  // cut short
      for (int r = 0; r < rows; ++r) {
        const int fileIndex = layout_.topDown ? r : rows - 1 - r;
        const uint8_t* row = &bytes_[size_t(fileIndex) * stride];
        uint32_t* to = dest + size_t(done + r) * width;
        for (size_t x = 0; x < width; ++x) {
          const size_t bit = x * bits;  // from the top bit of the row's first byte
          to[x] = layout_.colours[(row[bit / 8] >> (8 - bits - bit % 8)) & mask];
        }
      }
      done += rows;
    }
    return true;
  }

  std::unique_ptr<ByteSource> source_;
  uint64_t size_;
  BmpLayout layout_;
  // Run-length codes: where row y's start, and at rows_[height] where they end.
  std::vector<RleCursor> rows_;
  std::vector<uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<PictureReader> OpenIndexedBmp(std::unique_ptr<ByteSource> source, uint64_t size,
                                              const BmpLayout& layout) {
  const bool rle = layout.coding == BmpCoding::Rle8 || layout.coding == BmpCoding::Rle4;
  const bool known =
      layout.coding == BmpCoding::Plain
          ? layout.bits == 1 || layout.bits == 2 || layout.bits == 4 || layout.bits == 8
      : rle ? layout.bits == (layout.coding == BmpCoding::Rle8 ? 8 : 4) && !layout.topDown
            : false;
  if (!source || !known || layout.width <= 0 || layout.height <= 0 ||
      layout.colours.size() != (size_t(1) << layout.bits)) {
    return nullptr;
  }
  auto reader = std::make_unique<IndexedBmpReader>(std::move(source), size, layout);
  if (layout.coding != BmpCoding::Plain) reader->IndexRows();
  return reader;
}

}  // namespace vistrel
