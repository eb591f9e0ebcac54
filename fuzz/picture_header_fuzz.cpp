// The picture header reader on arbitrary bytes: it reads only inside them,
// each step moves on, and a size it reports is the one the header's own
// fields give, read here again the plain way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/picture_header.h"

namespace {

using vistrel::PictureSize;

// The program's buffer source, recording how far the reader looked and how
// often.
class WatchedSource : public vistrel::ByteSource {
 public:
  WatchedSource(const uint8_t* data, size_t size) : bytes_(data, size) {}
  bool ReadAt(uint64_t offset, void* buffer, size_t n) override {
    ++reads;
    if (!bytes_.ReadAt(offset, buffer, n)) return false;
    end = std::max(end, size_t(offset + n));
    return true;
  }
  size_t end = 0;  // one past the last byte read
  long reads = 0;

 private:
  vistrel::BufferSource bytes_;
};

// The header fields, read straight from the buffer.
class Plain {
 public:
  Plain(const uint8_t* d, size_t n) : d_(d), n_(n) {}

  std::optional<PictureSize> Size() const {
    if (Has(0, 2) && d_[0] == 'B' && d_[1] == 'M') return Bmp();
    if (Has(0, 2) && d_[0] == 0xFF && d_[1] == 0xD8) return Jpeg();
    if (Has(0, 6) && (!std::memcmp(d_, "GIF87a", 6) || !std::memcmp(d_, "GIF89a", 6))) return Gif();
    return std::nullopt;
  }

 private:
  // Fields past the search limit count as missing, as for the reader.
  bool Has(uint64_t at, uint64_t len) const {
    return at <= vistrel::kPictureHeaderSearchLimit && at + len <= n_;
  }
  long long U16le(uint64_t at) const { return d_[at] + 256 * d_[at + 1]; }
  long long U16be(uint64_t at) const { return 256 * d_[at] + d_[at + 1]; }
  long long S32le(uint64_t at) const {
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | d_[at + i];
    return u >= 0x80000000u ? (long long)u - 0x100000000LL : (long long)u;
  }

  std::optional<PictureSize> Bmp() const {
    if (!Has(0, 26)) return std::nullopt;
    const long long info = S32le(14);
    if (info == 12) return PictureSize{U16le(18), U16le(20)};
    if (info < 16) return std::nullopt;
    return PictureSize{S32le(18), std::llabs(S32le(22))};
  }

  std::optional<PictureSize> Jpeg() const {
    uint64_t at = 2;
    while (true) {
      if (!Has(at, 1) || d_[at] != 0xFF) return std::nullopt;
      while (Has(at, 1) && d_[at] == 0xFF) ++at;
      if (!Has(at, 1)) return std::nullopt;
      const uint8_t marker = d_[at++];
      if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
      if (marker == 0xD9 || marker == 0xDA) return std::nullopt;
      if (!Has(at, 2) || U16be(at) < 2) return std::nullopt;
      const bool sof =
          (marker & 0xF0) == 0xC0 && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (sof) {
        if (!Has(at + 2, 5)) return std::nullopt;
        return PictureSize{U16be(at + 5), U16be(at + 3)};
      }
      at += U16be(at);
    }
  }

  std::optional<PictureSize> Gif() const {
    if (!Has(0, 13)) return std::nullopt;
    const long long w = U16le(6), h = U16le(8);
    uint64_t at = 13;
    if (d_[10] & 0x80) at += 3 * (2ull << (d_[10] & 7));
    while (true) {
      if (!Has(at, 1)) return std::nullopt;
      if (d_[at] == 0x2C) {
        if (!Has(at + 1, 8)) return std::nullopt;
        const long long fw = U16le(at + 5), fh = U16le(at + 7);
        if (w == 0 || h == 0 || fw == 0 || fh == 0) return PictureSize{0, 0};
        return PictureSize{w > fw ? w : fw, h > fh ? h : fh};
      }
      if (d_[at] != 0x21) return std::nullopt;
      at += 2;
      while (true) {
        if (!Has(at, 1)) return std::nullopt;
        const uint8_t len = d_[at];
        at += 1 + len;
        if (len == 0) break;
      }
    }
  }

  const uint8_t* d_;
  size_t n_;
};

bool Same(const std::optional<PictureSize>& a, bool ok, const PictureSize& b) {
  if (a.has_value() != ok) return false;
  return !ok || (a->width == b.width && a->height == b.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WatchedSource source(data, size);
  PictureSize got;
  const bool ok = vistrel::ReadPictureSize(source, got);
  // Every step of a walk reads at least one byte further.
  if (source.reads > long(size) + 4) std::abort();
  if (!Same(Plain(data, size).Size(), ok, got)) std::abort();
  // The answer rests on the bytes read and nothing after them.
  WatchedSource prefix(data, source.end);
  PictureSize again;
  if (vistrel::ReadPictureSize(prefix, again) != ok) std::abort();
  if (ok && (again.width != got.width || again.height != got.height)) std::abort();
  return 0;
}
