// The picture header reader and the GIF first-image builder, on two kinds of
// input:
// - arbitrary bytes as a picture file (an input that starts as a BMP, JPEG
//   or GIF does): whatever it answers, it reads only inside them and each
//   step moves on; a GIF's first image, where one is found, is a well-formed
//   GIF of one image of the same stated size and placement;
// - headers made here from the input, whose answer is known by construction:
//   BMP with a core, info, V4 or V5 header; JPEG with any number of other
//   segments, fill bytes and stray bytes before its frame header, then scans
//   over one to four components (a few, or near the limit of passes) among
//   other segments, perhaps an end and more after it; GIF with extensions
//   before its first frame (graphic control ones among them), which may
//   stand anywhere on the screen or be larger than it, with a colour table
//   or (refused) none, then its data in sub-blocks. Some of their bytes are
//   then changed, and the file may be cut short. Where only bytes that play
//   no part were changed, the answer must be the one it was made with, whole
//   or cut after the header (a JPEG whose scans before the cut make more
//   passes than the limit refused); a file cut before its size is refused.
//   A made GIF left as it was gives its first image: its table padded with
//   black, its last control extension, its descriptor, and as much of its
//   data as the cut leaves.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/picture_header.h"

namespace {

using vistrel::PictureSize;
using vistrel::fuzz::Any32;
using vistrel::fuzz::Input;
using vistrel::fuzz::MadeBytes;
using vistrel::fuzz::Require;

// The program's buffer source, counting its reads.
class WatchedSource : public vistrel::ByteSource {
 public:
  WatchedSource(const uint8_t* data, size_t size) : bytes_(data, size) {}
  size_t ReadUpTo(uint64_t offset, void* buffer, size_t n) override {
    ++reads;
    return bytes_.ReadUpTo(offset, buffer, n);
  }
  long reads = 0;

 private:
  vistrel::BufferSource bytes_;
};

bool Same(const PictureSize& a, const PictureSize& b) {
  return a.width == b.width && a.height == b.height && a.frameLeft == b.frameLeft &&
         a.frameTop == b.frameTop;
}

// What holds for any bytes; gives the answer.
bool CheckedRead(const uint8_t* data, size_t size, PictureSize& got) {
  WatchedSource source(data, size);
  const bool ok = vistrel::ReadPictureSize(source, got);
  // Every step of a walk moves on: at most a couple of reads for each byte
  // it passes.
  Require(source.reads <= 2 * long(size) + 8);
  return ok;
}

// A GIF of one image as the builder must make it, parsed here on its own:
// GIF89a, one colour table of 256 colours (the screen's or the image's), at
// most one extension (graphic control), the descriptor, the LZW code size,
// sub-blocks up to their terminator, the trailer, and nothing after it.
struct OneImage {
  std::vector<uint8_t> screen;      // width, height, flags, background, aspect
  std::vector<uint8_t> table;       // 768 bytes
  std::vector<uint8_t> control;     // the extension's one sub-block, length first; empty for none
  std::vector<uint8_t> descriptor;  // left, top, width, height, flags
  int codeSize = -1;
  std::vector<uint8_t> data;  // the sub-blocks' bytes, end to end
};

bool ParseOneImage(const std::vector<uint8_t>& g, OneImage& o) {
  size_t at = 0;
  auto take = [&](size_t n, std::vector<uint8_t>* into) {
    if (n > g.size() - at) return false;
    if (into)
      into->insert(into->end(), g.begin() + std::ptrdiff_t(at), g.begin() + std::ptrdiff_t(at + n));
    at += n;
    return true;
  };
  if (!take(6, nullptr) || std::memcmp(g.data(), "GIF89a", 6) != 0 || !take(7, &o.screen))
    return false;
  const uint8_t screenFlags = o.screen[4];
  if (screenFlags & 0x80 ? (screenFlags & 7) != 7 || !take(768, &o.table) : (screenFlags & 7) != 0)
    return false;
  if (at + 1 < g.size() && g[at] == 0x21) {
    if (g[at + 1] != 0xF9 || (at += 2, at >= g.size()) || g[at] == 0) return false;
    if (!take(size_t(1) + g[at], &o.control) || at >= g.size() || g[at++] != 0) return false;
  }
  if (at >= g.size() || g[at++] != 0x2C || !take(9, &o.descriptor)) return false;
  const uint8_t flags = o.descriptor[8];
  if (flags & 0x80) {
    if ((flags & 0x3F) != 7 || !o.table.empty() || !take(768, &o.table)) return false;
  } else if ((flags & 0x3F) != 0 || o.table.empty()) {
    return false;
  }
  if (at >= g.size()) return false;
  o.codeSize = g[at++];
  for (;;) {
    if (at >= g.size()) return false;
    const size_t n = g[at++];
    if (n == 0) break;
    if (!take(n, &o.data)) return false;
  }
  return at + 1 == g.size() && g[at] == 0x3B;
}

// The GIF's first image as its decoder would get it, checked for what holds
// for any bytes: made inside the bytes, a GIF of one image, and the same
// stated size and placement.
bool CheckedFirstImage(const uint8_t* data, size_t size, OneImage& got) {
  WatchedSource source(data, size);
  vistrel::GifFirstImage image;
  if (!vistrel::FindGifFirstImage(source, image)) return false;
  Require(source.reads <= 2 * long(size) + 8);
  Require(image.dataAt + image.dataSize <= size);
  std::vector<uint8_t> gif(image.size());
  Require(image.CopyTo(source, gif.data()));
  Require(ParseOneImage(gif, got));
  PictureSize stated, made;
  vistrel::BufferSource input(data, size), output(gif.data(), gif.size());
  Require(vistrel::ReadPictureSize(input, stated) && vistrel::ReadPictureSize(output, made));
  Require(Same(stated, made));
  return true;
}

// A header made here. Each byte is marked by what it may become without
// changing the answer.
enum class Part : uint8_t {
  Field,  // a field the size depends on
  Free,   // anything: contents that the header's structure skips
  Stray,  // anything but 0xFF: a stray byte between JPEG segments
};

struct Made : MadeBytes<Part> {
  PictureSize size;
  bool refused = false;  // a header that must be refused whole
  size_t sizeEnd = 0;    // the size's fields lie before this
  size_t headerEnd = 0;  // with the whole header this far, the size is known
  // A JPEG's scans: where each scan marker's code stands and how many
  // components the scan covers (their count three bytes further on); those
  // after its end left out.
  std::vector<std::pair<size_t, int>> scans;
  // A GIF's first image: the table it uses, its last control extension's
  // first sub-block (length first; empty for none or an empty one), its
  // descriptor after the 0x2C, where its LZW code size stands, and where
  // each data sub-block starts (its length byte) and how long it is.
  std::vector<uint8_t> table, control, descriptor;
  size_t codeSizeAt = 0;
  std::vector<std::pair<size_t, size_t>> blocks;

  void Be16(uint32_t v) {
    Put(uint8_t(v >> 8));
    Put(uint8_t(v));
  }
};

Made Bmp(Input& in) {
  static constexpr int kHeaders[] = {12, 40, 108, 124};  // core, info, V4, V5
  const int header = kHeaders[in.Int(0, 3)];
  Made m;
  m.Put('B');
  m.Put('M');
  m.Le32(Any32(in), Part::Free);  // file size
  m.Le32(Any32(in), Part::Free);  // reserved
  m.Le32(Any32(in), Part::Free);  // where the pixels start
  m.Le32(uint32_t(header));
  if (header == 12) {
    const int w = in.Int(0, 0xFFFF), h = in.Int(0, 0xFFFF);
    m.Le16(uint32_t(w));
    m.Le16(uint32_t(h));
    m.size = {w, h};
  } else {
    // Signed; a negative height is a top-down bitmap of that many rows.
    const int32_t w = int32_t(Any32(in)), h = int32_t(Any32(in));
    m.Le32(uint32_t(w));
    m.Le32(uint32_t(h));
    m.size = {w, h < 0 ? -static_cast<long long>(h) : h};
  }
  m.sizeEnd = m.bytes.size();
  m.Any(in, 14 + header - int(m.bytes.size()), Part::Field);  // the rest of the header
  m.headerEnd = m.bytes.size();
  m.Any(in, in.Int(0, 64));  // colour table, pixels
  return m;
}

Made Jpeg(Input& in) {
  Made m;
  m.Put(0xFF);
  m.Put(0xD8);
  auto marker = [&](uint8_t code) {
    // Stray bytes before it, passed over as decoders do; fill bytes may pad it.
    for (int stray = in.Int(0, 7) - 4; stray > 0; --stray)
      m.Put(uint8_t(in.Int(0, 254)), Part::Stray);
    for (int fill = in.Int(0, 3); fill > 0; --fill) m.Put(0xFF);
    m.Put(0xFF);
    m.Put(code);
  };
  // Segments that come before a frame header: application data, comments,
  // tables (DHT C4, JPG C8 and DAC CC among the frame-header codes), the
  // restart interval; and the markers without a length.
  static constexpr uint8_t kSegments[] = {0xE0, 0xE1, 0xE2, 0xED, 0xEE, 0xEF,
                                          0xFE, 0xDB, 0xC4, 0xC8, 0xCC, 0xDD};
  for (int n = in.Int(0, 6); n > 0; --n) {
    const int kind = in.Int(0, 15);
    if (kind >= 12) {
      marker(kind == 12 ? 0x01 : uint8_t(0xD0 + in.Int(0, 7)));  // TEM, RSTn
      continue;
    }
    marker(kSegments[kind]);
    // An application segment or a comment stating less than its own length
    // is empty.
    const bool empty = kind <= 6 && in.Int(0, 7) == 0;
    const int length = empty ? in.Int(0, 1) : in.Int(2, 300);
    m.Be16(uint32_t(length));
    m.Any(in, std::max(length, 2) - 2);
  }
  static constexpr uint8_t kFrames[] = {0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7,
                                        0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF};
  marker(kFrames[in.Int(0, 12)]);
  const int components = in.Int(1, 4);
  m.Be16(uint32_t(8 + 3 * components));
  m.Put(uint8_t(in.Int(0, 255)));  // precision
  const int h = in.Int(0, 0xFFFF), w = in.Int(0, 0xFFFF);
  m.Be16(uint32_t(h));
  m.Be16(uint32_t(w));
  m.size = {w, h};
  m.sizeEnd = m.bytes.size();
  m.Put(uint8_t(components));
  m.Any(in, 3 * components, Part::Field);
  m.headerEnd = m.bytes.size();
  // Scans, a few or near the limit of passes, with tables and comments
  // between them; entropy-coded data of stray bytes, stuffed zeros and
  // restarts.
  const int limit = vistrel::kMaxJpegScanPasses;
  const int scans = in.Int(0, 3) == 0 ? in.Int(limit / 4 - 2, limit + 4) : in.Int(0, 6);
  for (int n = 0; n < scans; ++n) {
    if (in.Int(0, 7) == 0) {
      marker(in.Bool() ? 0xC4 : 0xFE);
      const int length = in.Int(2, 40);
      m.Be16(uint32_t(length));
      m.Any(in, length - 2);
    }
    marker(0xDA);
    const int components = in.Int(1, 4);
    m.scans.emplace_back(m.bytes.size() - 1, components);
    m.Be16(uint32_t(6 + 2 * components));
    m.Put(uint8_t(components));
    m.Any(in, 2 * components + 3);  // the scan header's other fields: skipped by its length
    for (int k = in.Int(0, 6); k > 0; --k) {
      const int kind = in.Int(0, 9);
      if (kind >= 8) {
        m.Put(0xFF);
        m.Put(kind == 8 ? 0x00 : uint8_t(0xD0 + in.Int(0, 7)));
      } else {
        m.Put(uint8_t(in.Int(0, 254)), Part::Stray);
      }
    }
  }
  if (in.Bool()) {  // an end, then anything: another picture, more scans
    marker(0xD9);
    m.Any(in, in.Int(0, 32));
    for (int n = in.Int(0, 2); n > 0; --n) {
      m.Put(0xFF, Part::Free);
      m.Put(0xDA, Part::Free);
    }
  }
  return m;
}

Made Gif(Input& in) {
  Made m;
  const char* signature = in.Bool() ? "GIF89a" : "GIF87a";
  for (int i = 0; i < 6; ++i) m.Put(uint8_t(signature[i]));
  const int screenW = in.Int(1, 0xFFFF), screenH = in.Int(1, 0xFFFF);
  m.Le16(uint32_t(screenW));
  m.Le16(uint32_t(screenH));
  // A colour table for the screen, the frame, both, or (refused) neither.
  const int tables = in.Int(0, 3);
  const int globalBits = in.Int(0, 7);
  m.Put(uint8_t((tables & 1 ? 0x80 : 0) | (in.Int(0, 15) << 3) | globalBits));
  m.Any(in, 2);  // background colour, aspect
  if (tables & 1) m.Any(in, 3 << (globalBits + 1));
  for (int n = in.Int(0, 3); n > 0; --n) {
    m.Put(0x21);
    const uint8_t label = in.Bool() ? 0xF9 : in.Byte();
    m.Put(label, Part::Free);
    if (label == 0xF9) m.control.clear();
    for (int blocks = in.Int(0, 3), first = 1; blocks > 0; --blocks, first = 0) {
      const size_t at = m.bytes.size();
      const int length = in.Int(1, 40);
      m.Put(uint8_t(length));
      m.Any(in, length);
      if (label == 0xF9 && first)
        m.control.assign(m.bytes.begin() + std::ptrdiff_t(at), m.bytes.end());
    }
    m.Put(0);
  }
  m.Put(0x2C);
  const int left = in.Int(0, 0xFFFF), top = in.Int(0, 0xFFFF);
  m.Le16(uint32_t(left));
  m.Le16(uint32_t(top));
  const int frameW = in.Int(1, 0xFFFF), frameH = in.Int(1, 0xFFFF);
  m.Le16(uint32_t(frameW));
  m.Le16(uint32_t(frameH));
  m.sizeEnd = m.bytes.size();
  const int localBits = in.Int(0, 7);
  m.Put(uint8_t((tables & 2 ? 0x80 : 0) | (in.Int(0, 15) << 3) | localBits));
  m.descriptor.assign(m.bytes.end() - 9, m.bytes.end());
  if (tables & 2) m.Any(in, 3 << (localBits + 1));
  m.headerEnd = m.bytes.size();
  if (tables & 2) {
    m.table.assign(m.bytes.end() - (3 << (localBits + 1)), m.bytes.end());
  } else if (tables & 1) {
    m.table.assign(m.bytes.begin() + 13, m.bytes.begin() + 13 + (3 << (globalBits + 1)));
  }
  // The image's data: its LZW code size, sub-blocks, their terminator; then
  // anything.
  m.codeSizeAt = m.bytes.size();
  m.Any(in, 1);
  for (int n = in.Int(0, 4); n > 0; --n) {
    const int length = in.Int(1, 255);
    m.blocks.emplace_back(m.bytes.size(), length);
    m.Put(uint8_t(length), Part::Free);
    m.Any(in, length);
  }
  m.Put(0, Part::Free);
  m.Any(in, in.Int(0, 32));
  // The larger of the screen and the first frame, each way; the frame at its
  // place on a screen that holds it, else at the top left.
  m.refused = tables == 0;
  const bool held = frameW <= screenW && frameH <= screenH;
  m.size = {std::max(screenW, frameW), std::max(screenH, frameH), held ? left : 0, held ? top : 0};
  return m;
}

// What a made GIF, left as it was and cut to length, must give as its first
// image.
void CheckFirstImage(const Made& m, size_t length) {
  OneImage got;
  const bool ok = CheckedFirstImage(m.bytes.data(), length, got);
  Require(ok == (!m.refused && length > m.codeSizeAt));
  if (!ok) return;
  Require(got.screen[0] == m.bytes[6] && got.screen[1] == m.bytes[7] &&
          got.screen[2] == m.bytes[8] && got.screen[3] == m.bytes[9]);
  Require(got.descriptor.size() == 9 &&
          std::equal(got.descriptor.begin(), got.descriptor.end() - 1, m.descriptor.begin()));
  Require((got.descriptor[8] & 0x40) == (m.descriptor[8] & 0x40));  // interlacing
  Require(std::equal(m.table.begin(), m.table.end(), got.table.begin()));
  Require(std::all_of(got.table.begin() + std::ptrdiff_t(m.table.size()), got.table.end(),
                      [](uint8_t b) { return b == 0; }));
  Require(got.control == m.control);
  Require(got.codeSize == m.bytes[m.codeSizeAt]);
  // The data there is: every byte of a sub-block before the cut.
  std::vector<uint8_t> data;
  for (const auto& [at, n] : m.blocks) {
    for (size_t i = at + 1; i < std::min(at + 1 + n, length); ++i) data.push_back(m.bytes[i]);
  }
  Require(got.data == data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PictureSize got;
  const bool raw = (size >= 2 && data[0] == 'B' && data[1] == 'M') ||
                   (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) ||
                   (size >= 3 && std::memcmp(data, "GIF", 3) == 0);
  if (raw) {
    CheckedRead(data, size, got);
    OneImage image;
    CheckedFirstImage(data, size, image);
    return 0;
  }
  Input in(data, size);
  const int format = in.Int(0, 2);
  Made m = format == 0 ? Bmp(in) : format == 1 ? Jpeg(in) : Gif(in);
  // Bytes changed, and whether each change left the answer as it was.
  bool intact = true, untouched = true;
  for (int n = in.Int(0, 7) - 3; n > 0; --n) {
    const size_t at = size_t(in.Int(0, 0xFFFF)) % m.bytes.size();
    const uint8_t b = in.Byte();
    if (b == m.bytes[at]) continue;
    intact = intact && (m.parts[at] == Part::Free || (m.parts[at] == Part::Stray && b != 0xFF));
    untouched = false;
    m.bytes[at] = b;
  }
  size_t length = m.bytes.size();
  if (in.Bool()) length = size_t(in.Int(0, 0xFFFF)) % (length + 1);

  const bool ok = CheckedRead(m.bytes.data(), length, got);
  if (format == 2) {
    OneImage image;
    if (untouched) {
      CheckFirstImage(m, length);
    } else {
      CheckedFirstImage(m.bytes.data(), length, image);
    }
  }
  if (!intact) return 0;
  // A JPEG is refused for the passes of the scans before the cut: a scan
  // whose count of components is cut off counts one.
  int passes = 0;
  for (const auto& [at, components] : m.scans) {
    if (at < length) passes += at + 3 < length ? components : 1;
  }
  const bool refused = m.refused || passes > vistrel::kMaxJpegScanPasses;
  if (length >= m.headerEnd) {
    Require(ok != refused);
    Require(refused || Same(got, m.size));
  }
  if (length < m.sizeEnd) Require(!ok);
  return 0;
}
