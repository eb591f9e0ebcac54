// The picture header reader, on two kinds of input:
// - arbitrary bytes as a picture file (an input that starts as a BMP, JPEG
//   or GIF does): whatever it answers, it reads only inside them, each step
//   moves on, and the answer rests on nothing after the bytes it read;
// - headers made here from the input, whose answer is known by construction:
//   BMP with a core, info, V4 or V5 header; JPEG with any number of other
//   segments, fill bytes and stray bytes before its frame header; GIF with
//   extensions before its first frame, which may stand anywhere on the
//   screen or be larger than it, and with a colour table or (refused) none.
//   Some of their bytes are then changed, and the file may be cut short.
//   Where only bytes that play no part were changed, the answer must be the
//   one it was made with, whole or cut after the header; a file cut before
//   its size is refused.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/picture_header.h"

namespace {

using vistrel::PictureSize;
using vistrel::fuzz::Input;
using vistrel::fuzz::Require;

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

// What holds for any bytes; gives the answer.
bool CheckedRead(const uint8_t* data, size_t size, PictureSize& got) {
  WatchedSource source(data, size);
  const bool ok = vistrel::ReadPictureSize(source, got);
  // Every step of a walk moves on: at most a couple of reads for each byte
  // it passes.
  Require(source.reads <= 2 * long(size) + 8);
  // The answer rests on the bytes read and nothing after them.
  WatchedSource prefix(data, source.end);
  PictureSize again;
  Require(vistrel::ReadPictureSize(prefix, again) == ok);
  Require(!ok || (again.width == got.width && again.height == got.height &&
                  again.frameLeft == got.frameLeft && again.frameTop == got.frameTop));
  return ok;
}

// A header made here. Each byte is marked by what it may become without
// changing the answer.
enum class Part : uint8_t {
  Field,  // a field the size depends on
  Free,   // anything: contents that the header's structure skips
  Stray,  // anything but 0xFF: a stray byte between JPEG segments
};

struct Made {
  std::vector<uint8_t> bytes;
  std::vector<Part> parts;
  PictureSize size;
  bool refused = false;  // a header that must be refused whole
  size_t sizeEnd = 0;    // the size's fields lie before this
  size_t headerEnd = 0;  // with the whole header this far, the size is known

  void Put(uint8_t b, Part p = Part::Field) {
    bytes.push_back(b);
    parts.push_back(p);
  }
  void Le16(uint32_t v, Part p = Part::Field) {
    Put(uint8_t(v), p);
    Put(uint8_t(v >> 8), p);
  }
  void Le32(uint32_t v, Part p = Part::Field) {
    Le16(v & 0xFFFF, p);
    Le16(v >> 16, p);
  }
  void Be16(uint32_t v) {
    Put(uint8_t(v >> 8));
    Put(uint8_t(v));
  }
  void Any(Input& in, int count, Part p = Part::Free) {
    for (int i = 0; i < count; ++i) Put(in.Byte(), p);
  }
};

uint32_t Any32(Input& in) {
  return uint32_t(in.Int(0, 0xFFFF)) | uint32_t(in.Int(0, 0xFFFF)) << 16;
}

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
  m.Any(in, in.Int(0, 64));  // what follows the frame header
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
    m.Put(in.Byte(), Part::Free);  // label
    for (int blocks = in.Int(0, 3); blocks > 0; --blocks) {
      const int length = in.Int(1, 40);
      m.Put(uint8_t(length));
      m.Any(in, length);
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
  if (tables & 2) m.Any(in, 3 << (localBits + 1));
  m.headerEnd = m.bytes.size();
  m.Any(in, in.Int(0, 32));  // the frame's data
  // The larger of the screen and the first frame, each way; the frame at its
  // place on a screen that holds it, else at the top left.
  m.refused = tables == 0;
  const bool held = frameW <= screenW && frameH <= screenH;
  m.size = {std::max(screenW, frameW), std::max(screenH, frameH), held ? left : 0, held ? top : 0};
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PictureSize got;
  const bool raw = (size >= 2 && data[0] == 'B' && data[1] == 'M') ||
                   (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) ||
                   (size >= 3 && std::memcmp(data, "GIF", 3) == 0);
  if (raw) {
    CheckedRead(data, size, got);
    return 0;
  }
  Input in(data, size);
  const int format = in.Int(0, 2);
  Made m = format == 0 ? Bmp(in) : format == 1 ? Jpeg(in) : Gif(in);
  // Bytes changed, and whether each change left the answer as it was.
  bool intact = true;
  for (int n = in.Int(0, 7) - 3; n > 0; --n) {
    const size_t at = size_t(in.Int(0, 0xFFFF)) % m.bytes.size();
    const uint8_t b = in.Byte();
    if (b == m.bytes[at]) continue;
    intact = intact && (m.parts[at] == Part::Free || (m.parts[at] == Part::Stray && b != 0xFF));
    m.bytes[at] = b;
  }
  size_t length = m.bytes.size();
  if (in.Bool()) length = size_t(in.Int(0, 0xFFFF)) % (length + 1);

  const bool ok = CheckedRead(m.bytes.data(), length, got);
  if (!intact) return 0;
  if (length >= m.headerEnd) {
    Require(ok != m.refused);
    Require(m.refused || (got.width == m.size.width && got.height == m.size.height &&
                          got.frameLeft == m.size.frameLeft && got.frameTop == m.size.frameTop));
  }
  if (length < m.sizeEnd) Require(!ok);
  return 0;
}
