#include "platform/picture_header.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vistrel {
namespace {

// Reads that give up past the search limit, so that no header walk can run
// on for ever through a long file.
class Reader {
 public:
  explicit Reader(ByteSource& source) : source_(source) {}
  bool Read(uint64_t offset, void* buffer, size_t n) {
    if (offset > kPictureHeaderSearchLimit) return false;
    return source_.ReadAt(offset, buffer, n);
  }
  bool Byte(uint64_t offset, uint8_t& b) { return Read(offset, &b, 1); }

 private:
  ByteSource& source_;
};

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint16_t Be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
int32_t Le32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                 (uint32_t(p[3]) << 24));
}

bool BmpSize(Reader& in, PictureSize& size) {
  uint8_t h[26];
  if (!in.Read(0, h, sizeof h)) return false;
  const int32_t headerSize = Le32(h + 14);
  if (headerSize == 12) {  // OS/2 core header: 16-bit sizes
    size = {Le16(h + 18), Le16(h + 20)};
    return true;
  }
  if (headerSize < 16) return false;
  // A negative height marks a top-down bitmap.
  size = {Le32(h + 18), std::llabs(static_cast<long long>(Le32(h + 22)))};
  return true;
}

// The next 0xFF at or after at, read a block at a time: damaged files may
// hold long runs of bytes between segments. Byte by byte near the end.
bool NextFF(Reader& in, uint64_t& at) {
  constexpr size_t kBlock = 256;
  uint8_t block[kBlock];
  for (;;) {
    if (in.Read(at, block, kBlock)) {
      const void* ff = std::memchr(block, 0xFF, kBlock);
      if (ff) {
        at += uint64_t(static_cast<const uint8_t*>(ff) - block);
        return true;
      }
      at += kBlock;
      continue;
    }
    uint8_t b = 0;
    if (!in.Byte(at, b)) return false;
    if (b == 0xFF) return true;
    ++at;
  }
}

// The frame header (SOFn) gives the size; it may follow any number of other
// segments (EXIF, ICC profiles, tables). The walk is a decoder's: junk
// between segments is passed over up to the next marker.
bool JpegSize(Reader& in, PictureSize& size) {
  uint64_t at = 2;
  for (;;) {
    if (!NextFF(in, at)) return false;
    uint8_t b = 0xFF;
    while (b == 0xFF) {  // fill bytes may pad a marker
      if (!in.Byte(++at, b)) return false;
    }
    ++at;
    const uint8_t marker = b;
    // A stuffed zero is data, not a marker; these markers have no length.
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;  // no frame header first
    uint8_t len[2];
    if (!in.Read(at, len, 2)) return false;
    const bool frameHeader =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frameHeader) {
      uint8_t f[5];  // precision, height, width
      if (Be16(len) < 2 || !in.Read(at + 2, f, sizeof f)) return false;
      size = {Be16(f + 3), Be16(f + 1)};
      return true;
    }
    // Decoders skip an APPn or a comment by whatever length it states.
    const bool skippedByLength = (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
    if (Be16(len) < 2 && !skippedByLength) return false;
    at += std::max<uint16_t>(Be16(len), 2);
  }
}

bool GifSize(Reader& in, PictureSize& size) {
  uint8_t h[13];
  if (!in.Read(0, h, sizeof h)) return false;
  const long long width = Le16(h + 6);
  const long long height = Le16(h + 8);
  const bool globalColours = (h[10] & 0x80) != 0;
  uint64_t at = 13;
  if (globalColours) at += 3ull << ((h[10] & 7) + 1);
  for (;;) {
    uint8_t b = 0;
    if (!in.Byte(at, b)) return false;
    if (b == 0x2C) {  // the first frame's descriptor
      uint8_t d[9];   // left, top, width, height, flags
      if (!in.Read(at + 1, d, sizeof d)) return false;
      // Without a colour table of either kind there is nothing to show,
      // and some decoders fail on it outright.
      if (!globalColours && !(d[8] & 0x80)) return false;
      const long long frameWidth = Le16(d + 4);
      const long long frameHeight = Le16(d + 6);
      // An empty screen or frame stays empty, and the caller refuses it.
      if (width == 0 || height == 0 || frameWidth == 0 || frameHeight == 0) {
        size = {0, 0};
      } else if (frameWidth > width || frameHeight > height) {
        // A screen too small for its frame is taken as damage: the frame
        // alone, from the top left.
        size = {std::max(width, frameWidth), std::max(height, frameHeight)};
      } else {
        size = {width, height, Le16(d), Le16(d + 2)};
      }
      return true;
    }
    if (b != 0x21) return false;  // trailer or damage before any frame
    at += 2;                      // introducer and label
    for (;;) {                    // data sub-blocks up to the empty one
      uint8_t n = 0;
      if (!in.Byte(at, n)) return false;
      at += 1 + n;
      if (n == 0) break;
    }
  }
}

}  // namespace

bool BufferSource::ReadAt(uint64_t offset, void* buffer, size_t n) {
  if (offset > size_ || n > size_ - offset) return false;
  if (n > 0) std::memcpy(buffer, data_ + offset, n);
  return true;
}

bool ReadPictureSize(ByteSource& source, PictureSize& size) {
  Reader in(source);
  uint8_t magic[6] = {};
  if (!in.Read(0, magic, 2)) return false;
  if (magic[0] == 'B' && magic[1] == 'M') return BmpSize(in, size);
  if (magic[0] == 0xFF && magic[1] == 0xD8) return JpegSize(in, size);
  if (in.Read(0, magic, 6) &&
      (std::memcmp(magic, "GIF87a", 6) == 0 || std::memcmp(magic, "GIF89a", 6) == 0)) {
    return GifSize(in, size);
  }
  return false;
}

}  // namespace vistrel
