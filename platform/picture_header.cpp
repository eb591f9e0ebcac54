#include "platform/picture_header.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vistrel {
namespace {

// Reads a block of the source at a time (on Windows each read of the source
// is a seek and a read of a stream, and the walks go a byte at a time), and
// none at or past its limit, so that no walk can run on for ever through a
// long file.
class Reader {
 public:
  explicit Reader(ByteSource& source) : source_(source), block_(kBlock) {}
  void SetLimit(uint64_t limit) { limit_ = limit; }

  // Exactly n bytes at offset, all before the limit.
  bool Read(uint64_t offset, void* buffer, size_t n) {
    if (offset > limit_ || n > limit_ - offset) return false;
    if (n > kBlock) return source_.ReadAt(offset, buffer, n);
    if (!Holds(offset, n)) Fill(offset);
    if (!Holds(offset, n)) return false;
    if (n > 0) std::memcpy(buffer, &block_[size_t(offset - blockAt_)], n);
    return true;
  }
  bool Byte(uint64_t offset, uint8_t& b) { return Read(offset, &b, 1); }

  // The bytes from offset on that the block holds, before the limit; none
  // where the bytes end.
  std::pair<const uint8_t*, size_t> From(uint64_t offset) {
    if (offset >= limit_) return {nullptr, 0};
    if (!Holds(offset, 1)) Fill(offset);
    if (!Holds(offset, 1)) return {nullptr, 0};
    const size_t at = size_t(offset - blockAt_);
    return {&block_[at], size_t(std::min<uint64_t>(held_ - at, limit_ - offset))};
  }

  // Whether the source has a byte at offset, whatever the limit: a walk that
  // failed short of it stopped where the bytes end.
  bool Has(uint64_t offset) {
    uint8_t b = 0;
    return source_.ReadUpTo(offset, &b, 1) == 1;
  }

 private:
  static constexpr size_t kBlock = 64u << 10;
  bool Holds(uint64_t offset, size_t n) const {
    return offset >= blockAt_ && offset - blockAt_ <= held_ &&
           n <= held_ - size_t(offset - blockAt_);
  }
  void Fill(uint64_t offset) {
    blockAt_ = offset;
    held_ = source_.ReadUpTo(offset, block_.data(),
                             size_t(std::min<uint64_t>(kBlock, limit_ - offset)));
  }

  ByteSource& source_;
  uint64_t limit_ = kPictureHeaderSearchLimit;
  std::vector<uint8_t> block_;
  uint64_t blockAt_ = 0;
  size_t held_ = 0;
};

uint16_t Be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

bool BmpSize(Reader& in, PictureSize& size) {
  uint8_t h[26];
  if (!in.Read(0, h, sizeof h)) return false;
  const int32_t headerSize = int32_t(Le32(h + 14));
  if (headerSize == 12) {  // OS/2 core header: 16-bit sizes
    size = {Le16(h + 18), Le16(h + 20)};
    return true;
  }
  if (headerSize < 16) return false;
  // A negative height marks a top-down bitmap.
  size = {int32_t(Le32(h + 18)), std::llabs(static_cast<long long>(int32_t(Le32(h + 22))))};
  return true;
}

// The next 0xFF at or after at: damaged files may hold long runs of bytes
// between segments, and entropy-coded data runs between scans.
bool NextFF(Reader& in, uint64_t& at) {
  for (;;) {
    const auto [bytes, n] = in.From(at);
    if (n == 0) return false;
    if (const void* ff = std::memchr(bytes, 0xFF, n)) {
      at += uint64_t(static_cast<const uint8_t*>(ff) - bytes);
      return true;
    }
    at += n;
  }
}

// The next marker's code, at moved past it. The walk is a decoder's: junk
// before a marker is passed over, and fill bytes may pad it.
bool NextMarker(Reader& in, uint64_t& at, uint8_t& code) {
  if (!NextFF(in, at)) return false;
  do {
    if (!in.Byte(++at, code)) return false;
  } while (code == 0xFF);
  ++at;
  return true;
}

// Decoders skip an APPn or a comment by whatever length it states.
bool SkippedByLength(uint8_t marker) {
  return (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

// From the frame header on up to the end of the image (EOI, or the end of
// the bytes: a file cut short is counted to its end), as a decoder reads
// it: a segment skipped by its length, entropy-coded data up to the next
// marker. False for scans of too many passes, and where the walk meets
// kPictureDataLimit with bytes still to come.
bool ScansWithinLimit(Reader& in, uint64_t at) {
  in.SetLimit(kPictureDataLimit);
  int passes = 0;
  for (;;) {
    uint8_t marker = 0, len[2];
    if (!NextMarker(in, at, marker)) return !in.Has(kPictureDataLimit);
    if (marker == 0xD9) return true;
    // A stuffed zero, a restart and the markers without a length.
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
    if (marker == 0xDA) {
      uint8_t components = 1;  // one where the file ends before the count
      in.Byte(at + 2, components);
      passes += std::max<int>(components, 1);
      if (passes > kMaxJpegScanPasses) return false;
    }
    if (!in.Read(at, len, 2)) return !in.Has(kPictureDataLimit);
    if (Be16(len) < 2 && !SkippedByLength(marker)) return false;
    at += std::max<uint16_t>(Be16(len), 2);
  }
}

// The frame header (SOFn) gives the size; it may follow any number of other
// segments (EXIF, ICC profiles, tables).
bool JpegSize(Reader& in, PictureSize& size) {
  uint64_t at = 2;
  for (;;) {
    uint8_t marker = 0;
    if (!NextMarker(in, at, marker)) return false;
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
      return ScansWithinLimit(in, at + Be16(len));
    }
    if (Be16(len) < 2 && !SkippedByLength(marker)) return false;
    at += std::max<uint16_t>(Be16(len), 2);
  }
}

// A GIF up to its first image.
struct GifLayout {
  uint8_t screen[13];        // header and logical screen descriptor
  uint64_t globalTable = 0;  // where the global colour table starts, 0 for none
  uint64_t control = 0;      // the last graphic control extension's first sub-block, 0 for none
  uint64_t image = 0;        // where the image descriptor starts
  uint8_t descriptor[10];    // 0x2C, left, top, width, height, flags
};

bool WalkToFirstImage(Reader& in, GifLayout& gif) {
  if (!in.Read(0, gif.screen, sizeof gif.screen)) return false;
  uint64_t at = sizeof gif.screen;
  if (gif.screen[10] & 0x80) {
    gif.globalTable = at;
    at += 3ull << ((gif.screen[10] & 7) + 1);
  }
  for (;;) {
    uint8_t b = 0;
    if (!in.Byte(at, b)) return false;
    if (b == 0x2C) {
      gif.image = at;
      return in.Read(at, gif.descriptor, sizeof gif.descriptor);
    }
    if (b != 0x21) return false;  // trailer or damage before any image
    uint8_t label = 0;
    if (!in.Byte(at + 1, label)) return false;
    at += 2;
    if (label == 0xF9) gif.control = at;
    for (;;) {  // data sub-blocks up to the empty one
      uint8_t n = 0;
      if (!in.Byte(at, n)) return false;
      at += 1 + n;
      if (n == 0) break;
    }
  }
}

bool GifSize(Reader& in, PictureSize& size) {
  GifLayout gif;
  if (!WalkToFirstImage(in, gif)) return false;
  const uint8_t* d = gif.descriptor + 1;  // left, top, width, height, flags
  // Without a colour table of either kind there is nothing to show, and
  // some decoders fail on it outright.
  if (!gif.globalTable && !(d[8] & 0x80)) return false;
  const long long width = Le16(gif.screen + 6);
  const long long height = Le16(gif.screen + 8);
  const long long frameWidth = Le16(d + 4);
  const long long frameHeight = Le16(d + 6);
  // An empty screen or frame stays empty, and the caller refuses it.
  if (width == 0 || height == 0 || frameWidth == 0 || frameHeight == 0) {
    size = {0, 0};
  } else if (frameWidth > width || frameHeight > height) {
    // A screen too small for its frame is taken as damage: the frame alone,
    // from the top left.
    size = {std::max(width, frameWidth), std::max(height, frameHeight)};
  } else {
    size = {width, height, Le16(d), Le16(d + 2)};
  }
  return true;
}

}  // namespace

size_t BufferSource::ReadUpTo(uint64_t offset, void* buffer, size_t n) {
  if (offset >= size_) return 0;
  n = std::min<size_t>(n, size_ - size_t(offset));
  if (n > 0) std::memcpy(buffer, data_ + offset, n);
  return n;
}

bool IsGif(ByteSource& in) {
  uint8_t magic[6];
  return in.ReadAt(0, magic, 6) &&
         (std::memcmp(magic, "GIF87a", 6) == 0 || std::memcmp(magic, "GIF89a", 6) == 0);
}

bool ReadPictureSize(ByteSource& source, PictureSize& size) {
  Reader in(source);
  uint8_t magic[2] = {};
  if (!in.Read(0, magic, 2)) return false;
  if (magic[0] == 'B' && magic[1] == 'M') return BmpSize(in, size);
  if (magic[0] == 0xFF && magic[1] == 0xD8) return JpegSize(in, size);
  if (IsGif(source)) return GifSize(in, size);
  return false;
}

bool FindGifFirstImage(ByteSource& source, GifFirstImage& image) {
  Reader in(source);
  GifLayout gif;
  if (!IsGif(source) || !WalkToFirstImage(in, gif)) return false;
  const uint8_t flags = gif.descriptor[9];
  const bool local = (flags & 0x80) != 0;
  if (!local && !gif.globalTable) return false;  // no colours at all
  const uint64_t tableAt = local ? gif.image + sizeof gif.descriptor : gif.globalTable;
  const size_t tableSize = 3u << (((local ? flags : gif.screen[10]) & 7) + 1);
  in.SetLimit(kPictureDataLimit);

  std::vector<uint8_t>& h = image.head;
  h.assign({'G', 'I', 'F', '8', '9', 'a'});
  h.insert(h.end(), gif.screen + 6, gif.screen + 10);  // width, height
  // The colour resolution kept; the table, if global, of 256 colours.
  h.push_back(uint8_t((gif.screen[10] & 0x70) | (local ? 0 : 0x87)));
  h.insert(h.end(), gif.screen + 11, gif.screen + 13);  // background, aspect
  auto table = [&] {
    const size_t at = h.size();
    h.resize(at + 3 * 256, 0);
    return in.Read(tableAt, &h[at], tableSize);
  };
  if (!local && !table()) return false;
  uint8_t n = 0;
  if (gif.control && in.Byte(gif.control, n) && n > 0) {
    h.insert(h.end(), {0x21, 0xF9, n});
    h.resize(h.size() + n);
    if (!in.Read(gif.control + 1, &h[h.size() - n], n)) return false;
    h.push_back(0);
  }
  h.insert(h.end(), gif.descriptor, gif.descriptor + 9);
  // Interlacing kept; the table, if its own, of 256 colours.
  h.push_back(uint8_t((flags & 0x40) | (local ? 0x87 : 0)));
  if (local && !table()) return false;
  const uint64_t codeSizeAt = gif.image + sizeof gif.descriptor + (local ? tableSize : 0);
  uint8_t codeSize = 0;
  if (!in.Byte(codeSizeAt, codeSize)) return false;
  h.push_back(codeSize);

  // The data sub-blocks up to their terminator, or what there is of them.
  image.dataAt = codeSizeAt + 1;
  image.tail.clear();
  uint64_t at = image.dataAt;
  for (;;) {
    uint8_t length = 0, last = 0;
    const bool lengthRead = in.Byte(at, length);
    if (lengthRead && length == 0) break;
    if (!lengthRead || !in.Byte(at + length, last)) {
      if (in.Has(kPictureDataLimit)) return false;
      uint8_t held[255];  // the file ends inside this sub-block: what it holds
      const size_t got = lengthRead ? source.ReadUpTo(at + 1, held, length) : 0;
      if (got > 0) {
        image.tail.push_back(uint8_t(got));
        image.tail.insert(image.tail.end(), held, held + got);
      }
      break;
    }
    at += 1 + length;
  }
  image.dataSize = at - image.dataAt;
  image.tail.insert(image.tail.end(), {0x00, 0x3B});
  return true;
}

bool GifFirstImage::CopyTo(ByteSource& in, uint8_t* out) const {
  if (dataSize > SIZE_MAX - head.size() - tail.size()) return false;
  std::memcpy(out, head.data(), head.size());
  if (!in.ReadAt(dataAt, out + head.size(), size_t(dataSize))) return false;
  std::memcpy(out + head.size() + size_t(dataSize), tail.data(), tail.size());
  return true;
}

}  // namespace vistrel
