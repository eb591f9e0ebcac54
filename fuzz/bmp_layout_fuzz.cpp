// The bitmap layout reader and the reader of bitmaps of colour indices, on
// two kinds of input:
// - arbitrary bytes as a bitmap file (an input that starts "BM"): whatever
//   the layout, the reader of indices asks only for bytes inside the file,
//   at most the file's length of them on opening and again on each reading
//   of the whole picture, and none past what run-length codes of the
//   picture's size can need; the picture read whole and in bands of any
//   heights is the same, every pixel black or a colour of the table;
// - bitmaps made here from the input, of a known layout: each header form
//   (core, info, V2, V3, V4, V5; OS/2 2.x's of 64 bytes and its short forms
//   from 16, which leave out the fields past their end), bit count,
//   compression (none, RLE8, RLE4, bit fields with and without alpha), masks,
//   length of the colour table, place of the pixels, top-down or bottom-up; or
//   a kind that must be refused (a header below 16 bytes; with up to 8 bits, a
//   header of a size not known or a compression or bit count not read; OS/2's
//   Huffman 1-D and RLE24) or left to decoders (JPEG or PNG inside; those not
//   read, with more bits); for 1, 2, 4 and 8 bits with a picture of indices:
//   rows, or run-length codes written here with every kind of code (runs and
//   absolute runs, some past the right edge; deltas within a row, over rows,
//   past the right edge or the top; ends of line; the end of the bitmap, or
//   none). Some bytes are then changed and the file may be cut short. Where
//   only bytes that play no part were changed, the layout read is the one made
//   (refused when cut inside the headers, masks or table; of a header of a
//   size not known only the first 16 bytes count), and the picture read is the
//   one made: each index through the table, black past it and wherever the
//   codes skip.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/bmp_indexed.h"
#include "platform/bmp_layout.h"
#include "platform/image.h"

namespace {

using vistrel::BmpCoding;
using vistrel::BmpLayout;
using vistrel::BmpRead;
using vistrel::Image;
using vistrel::fuzz::Any32;
using vistrel::fuzz::Input;
using vistrel::fuzz::MadeBytes;
using vistrel::fuzz::Require;

// At most this many pixels are read (the program allows 50 million; fewer
// keep each run quick), at most 65535 a side as in the program.
constexpr long long kMaxPixels = 1 << 18;

struct Tally {
  uint64_t asked = 0;     // bytes asked for
  uint64_t furthest = 0;  // one past the furthest byte asked for
  bool outside = false;   // a read asked for bytes past the end
};

// The program's buffer source, tallying what it is asked for.
class WatchedSource : public vistrel::ByteSource {
 public:
  WatchedSource(const uint8_t* data, size_t size, Tally& tally)
      : bytes_(data, size), size_(size), tally_(tally) {}
  size_t ReadUpTo(uint64_t offset, void* buffer, size_t n) override {
    tally_.asked += n;
    tally_.furthest = std::max(tally_.furthest, offset + n);
    tally_.outside = tally_.outside || offset > size_ || n > size_ - offset;
    return bytes_.ReadUpTo(offset, buffer, n);
  }

 private:
  vistrel::BufferSource bytes_;
  uint64_t size_;
  Tally& tally_;
};

BmpRead ReadLayout(const uint8_t* data, size_t size, BmpLayout& layout) {
  vistrel::BufferSource source(data, size);
  return vistrel::ReadBmpLayout(source, layout);
}

// What holds for any file whose layout is of indices; true with the picture
// read whole, when it reads.
bool CheckedPicture(const uint8_t* data, size_t size, const BmpLayout& layout, Input& bands,
                    Image& out) {
  const int w = layout.width, h = layout.height;
  if (w > 65535 || h > 65535 || (long long)w * h > kMaxPixels) return false;
  // Run-length codes never need more than four bytes a pixel (a delta each)
  // and four a row (a delta of a row), and the end of the bitmap.
  const bool rle = layout.coding != BmpCoding::Plain;
  const uint64_t codesEnd = layout.bitsAt + 4 * (uint64_t(w) + 1) * uint64_t(h) + 2;
  // Each step asks only for bytes inside the file, at most the file's
  // length of them, and never for codes past what they can need.
  Tally tally;
  auto step = [&] {
    Require(!tally.outside);
    Require(tally.asked <= size);
    Require(!rle || tally.furthest <= codesEnd);
    tally = {};
  };
  auto reader =
      vistrel::OpenIndexedBmp(std::make_unique<WatchedSource>(data, size, tally), size, layout);
  Require(reader && reader->Width() == w && reader->Height() == h);
  step();
  Image image(w, h, 0xFF000001u);  // no reader gives a top byte
  const bool ok = reader->ReadRows(0, h, image.pixels.data());
  step();
  // Codes never make a picture damaged: a file that ends early ends them.
  Require(ok || !rle);
  auto again =
      vistrel::OpenIndexedBmp(std::make_unique<WatchedSource>(data, size, tally), size, layout);
  Require(again != nullptr);
  step();
  Image inBands(w, h, 0xFF000002u);
  bool bandsOk = true;
  for (int y = 0; y < h && bandsOk;) {
    const int rows = bands.Int(1, h - y);
    bandsOk = again->ReadRows(y, rows, &inBands.pixels[size_t(y) * size_t(w)]);
    y += rows;
  }
  step();
  Require(bandsOk == ok);
  if (!ok) return false;
  Require(inBands.pixels == image.pixels);
  for (uint32_t p : image.pixels) {
    Require(p == 0 ||
            std::find(layout.colours.begin(), layout.colours.end(), p) != layout.colours.end());
  }
  out = std::move(image);
  return true;
}

// Each byte of a made file is marked by whether it may change without
// changing the answer.
enum class Part : uint8_t { Field, Free };

struct Made : MadeBytes<Part> {
  BmpRead read = BmpRead::Layout;
  BmpLayout layout;
  size_t headerEnd = 0;  // the file header and as much of the bitmap's header as is read
  size_t layoutEnd = 0;  // with this many bytes the layout is known
  size_t pixelsEnd = 0;  // uncompressed rows end here
  bool picture = false;  // with a picture of indices to read back
  Image image;

  void Set32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
  }
};

// A picture of indices by rows from the bottom; -1 where run-length codes
// skip the pixel.
using Indices = std::vector<std::vector<int>>;

Indices PlainIndices(Input& in, int w, int h, int bits) {
  const int a = in.Int(0, 255), b = in.Int(0, 255), c = in.Int(0, 255);
  Indices idx(size_t(h), std::vector<int>(size_t(w), 0));
  for (int r = 0; r < h; ++r) {
    for (int x = 0; x < w; ++x)
      idx[size_t(r)][size_t(x)] = (a * x + b * r + c + in.Byte()) & ((1 << bits) - 1);
  }
  return idx;
}

// Spans of one index (RLE4: two, turn about), of indices each its own, and
// skipped; everything after some pixel skipped.
Indices RleIndices(Input& in, int w, int h, int bits) {
  const int top = (1 << bits) - 1;
  Indices idx(size_t(h), std::vector<int>(size_t(w), -1));
  for (int r = 0; r < h; ++r) {
    if (in.Int(0, 7) == 0) continue;  // a row skipped whole
    for (int x = 0; x < w;) {
      const int kind = in.Int(0, 2), n = in.Int(1, w - x);
      const int a = in.Int(0, top), b = bits == 8 ? a : in.Int(0, top);
      for (int i = 0; i < n; ++i) {
        idx[size_t(r)][size_t(x + i)] = kind == 0   ? -1
                                        : kind == 1 ? (i % 2 ? b : a)
                                                    : in.Int(0, top);
      }
      x += n;
    }
  }
  const long long last = in.Int(0, w * h);  // skipped from here on, in the codes' order
  for (long long p = last; p < (long long)w * h; ++p) idx[size_t(p / w)][size_t(p % w)] = -1;
  return idx;
}

// Run-length codes for the picture, as an encoder might write them, each
// choice from the input: every code within what a stream of this size can
// need (four bytes a pixel and a row), which is checked.
void WriteCodes(Made& m, Input& in, const Indices& idx, int w, int h, int bits) {
  const size_t start = m.bytes.size();
  const bool four = bits == 4;
  auto code = [&](int a, int b) {
    m.Put(uint8_t(a));
    m.Put(uint8_t(b));
  };
  auto delta = [&](int dx, int dy) {
    code(0, 2);
    code(dx, dy);
  };
  // A run past the right edge: it draws nothing.
  auto junkRun = [&] {
    m.Put(uint8_t(in.Int(1, 255)));
    m.Put(in.Byte(), Part::Free);
  };
  auto skipped = [&](int x, int r) { return idx[size_t(r)][size_t(x)] < 0; };
  // The last pixel drawn, in the codes' order (-1: none).
  long long last = (long long)w * h - 1;
  while (last >= 0 && skipped(int(last % w), int(last / w))) --last;
  const auto restSkipped = [&](int x, int r) { return (long long)r * w + x > last; };
  int x = 0, r = 0;
  while (r < h) {
    if (x >= w) {  // the row is done: perhaps a run past the edge, then its end
      if (in.Int(0, 3) == 0) junkRun();
      code(0, 0);
      x = 0;
      ++r;
      continue;
    }
    if (restSkipped(x, r)) {
      switch (in.Int(0, 3)) {
        case 0:  // the end of the bitmap, then anything
          code(0, 1);
          m.Any(in, in.Int(0, 6));
          break;
        case 1:  // nothing: the file ends
          break;
        case 2:  // ends of line past the top row, then anything
          for (; r < h; ++r) code(0, 0);
          m.Any(in, in.Int(0, 6));
          break;
        default:  // deltas past the top row, then anything
          for (int up = h - r; up > 0; up -= 255) delta(in.Int(0, 255), std::min(up, 255));
          m.Any(in, in.Int(0, 6));
          break;
      }
      Require(m.bytes.size() - start <= 4 * (size_t(w) + 1) * size_t(h) + 2);
      return;
    }
    if (skipped(x, r)) {
      // The next pixel drawn, in the codes' order.
      int x2 = x, r2 = r;
      while (skipped(x2, r2)) {
        if (++x2 == w) x2 = 0, ++r2;
      }
      if (r2 == r) {
        for (int dx = x2 - x; dx > 0; dx -= 255) delta(std::min(dx, 255), 0);
      } else if (x2 >= x && in.Bool()) {  // up over rows, then right
        for (int up = r2 - r; up > 0; up -= 255) delta(0, std::min(up, 255));
        for (int dx = x2 - x; dx > 0; dx -= 255) delta(std::min(dx, 255), 0);
      } else {
        if (w - x <= 255 && in.Bool()) {  // a delta past the right edge: codes there draw nothing
          delta(std::min(255, w - x + in.Int(0, 255)), 0);
          if (in.Bool()) junkRun();
        }
        code(0, 0);
        for (int up = r2 - r - 1; up > 0; up -= 255) delta(0, std::min(up, 255));
        for (int dx = x2; dx > 0; dx -= 255) delta(std::min(dx, 255), 0);
      }
      x = x2;
      r = r2;
      continue;
    }
    // Drawn pixels from x: a run of one index (RLE4: two, turn about), or
    // an absolute run of three or more.
    const std::vector<int>& row = idx[size_t(r)];
    int end = x;
    while (end < w && end - x < 255 && row[size_t(end)] >= 0) ++end;
    int n = in.Int(1, end - x);
    // How many pixels from x keep a run's pattern: one index, or in RLE4
    // the first two turn about.
    const int period = four ? 2 : 1;
    int same = std::min(n, period);
    while (same < n && row[size_t(x + same)] == row[size_t(x + same - period)]) ++same;
    const bool absolute = n >= 3 && (same < n || in.Bool());
    if (!absolute) n = same;
    // A run that reaches the right edge may run on past it.
    const int extra = x + n == w ? in.Int(0, std::min(absolute ? 2 : 255, 255 - n)) : 0;
    if (absolute) {
      code(0, n + extra);
      std::vector<int> values(row.begin() + x, row.begin() + x + n);
      const int bytes = four ? (n + extra + 1) / 2 : n + extra;
      for (int k = 0; k < bytes; ++k) {
        // Indices past the edge, and the low half of a last odd RLE4 byte, play no part.
        auto value = [&](int i) { return i < n ? values[size_t(i)] : -1; };
        if (!four) {
          const int v = value(k);
          m.Put(v < 0 ? in.Byte() : uint8_t(v), v < 0 ? Part::Free : Part::Field);
        } else {
          const int hi = value(2 * k), lo = value(2 * k + 1);
          if (lo < 0 && hi >= 0) {
            // Both halves in one byte: the byte's low half may be anything,
            // but its high half is an index: the whole byte is a field.
            m.Put(uint8_t(hi << 4 | (in.Byte() & 15)));
          } else {
            m.Put(uint8_t((hi < 0 ? in.Byte() >> 4 : hi) << 4 | (lo < 0 ? in.Byte() & 15 : lo)),
                  hi < 0 ? Part::Free : Part::Field);
          }
        }
      }
      if (bytes % 2) m.Put(in.Byte(), Part::Free);  // to a 16-bit boundary
    } else {
      const int a = row[size_t(x)], b = four && n >= 2 ? row[size_t(x + 1)] : in.Int(0, 15);
      code(n + extra, four ? (a << 4 | b) : a);
    }
    x += n;
  }
  // The last row drawn to its end: an end of line past the top, or none.
  if (in.Bool()) code(0, 0);
  Require(m.bytes.size() - start <= 4 * (size_t(w) + 1) * size_t(h) + 2);
}

// The kinds of file made.
enum class Variant {
  Sound,
  TopDownCodes,   // run-length codes top-down: refused
  OtherBitCount,  // RLE8 of 4 bits, RLE4 of 8: refused
  NoPixels,       // no columns or no rows: refused
  OtherHeader,    // a header size not known: refused below 16 bytes or with up to 8 bits,
                  // else left to decoders
  OtherCoding,    // JPEG or PNG inside: left to decoders; another compression: refused in
                  // OS/2's header or with up to 8 bits, else left to decoders
  UnreadBits,     // a bit count not read (3, bit fields of 8): refused with up to 8 bits,
                  // else left to decoders
};

// Windows' headers, then OS/2 2.x's: 64 bytes and its short forms.
constexpr uint32_t kHeaders[] = {12, 40, 52, 56, 108, 124};
constexpr uint32_t kOs2Headers[] = {16, 20, 24, 28, 32, 36, 42, 44, 46, 48, 60, 64};

bool KnownHeader(uint32_t size) {
  return std::find(std::begin(kHeaders), std::end(kHeaders), size) != std::end(kHeaders) ||
         std::find(std::begin(kOs2Headers), std::end(kOs2Headers), size) != std::end(kOs2Headers);
}

Made MakeBmp(Input& in) {
  // OS/2's come after Windows', so that the seeds' choices keep their meaning.
  const int form = in.Int(0, 11);
  const bool os2 = form >= 6;
  const uint32_t header = os2 ? kOs2Headers[in.Int(0, 11)] : kHeaders[form];
  const bool core = header == 12;
  const Variant variant = in.Int(0, 15) < 9 ? Variant::Sound : Variant(in.Int(1, 6));
  uint32_t compression = 0;
  int bits = 0;
  if (core) {
    static constexpr int kBits[] = {1, 4, 8, 24, 2};  // 2 last, as above
    bits = kBits[in.Int(0, 4)];
  } else {
    static constexpr int kBits[] = {1, 4, 8, 16, 24, 32, 2};
    switch (in.Int(0, 4)) {
      case 0:
        bits = kBits[in.Int(0, 6)];
        break;
      case 1:
        compression = 1, bits = 8;
        break;
      case 2:
        compression = 2, bits = 4;
        break;
      default:
        compression = in.Bool() ? 3 : 6, bits = in.Bool() ? 16 : 32;
        break;
    }
  }
  // The shortest OS/2 headers end before the compression: none.
  if (os2 && header < 20) compression = 0;
  const bool indexed = bits <= 8, rle = compression == 1 || compression == 2;
  const bool fields = compression == 3 || compression == 6;
  int width, height;
  if (indexed) {
    width = in.Int(1, 600);
    height = in.Int(1, 40);
  } else {
    width = core ? in.Int(1, 0xFFFF) : in.Int(1, INT32_MAX);
    height = core ? in.Int(1, 0xFFFF) : in.Int(1, INT32_MAX);
  }
  const bool topDown = !core && !rle && in.Bool();

  Made m;
  // OS/2's 3 is Huffman 1-D coding, and it has no 6.
  if (os2 && fields) m.read = BmpRead::Refused;
  m.Put('B');
  m.Put('M');
  m.Le32(Any32(in), Part::Free);  // file size
  m.Le32(Any32(in), Part::Free);  // reserved
  m.Le32(0);                      // where the pixels start: set below
  m.Le32(header);
  const uint32_t most = indexed ? 1u << bits : 0;
  uint32_t used = 0, colours = most;  // stated, and in the file's table
  if (core) {
    m.Le16(uint32_t(width));
    m.Le16(uint32_t(height));
    m.Le16(1, Part::Free);  // planes
    m.Le16(uint32_t(bits));
  } else {
    m.Le32(uint32_t(width));
    m.Le32(uint32_t(topDown ? -height : height));
    m.Le16(1, Part::Free);
    m.Le16(uint32_t(bits));
    m.Le32(compression);
    m.Le32(Any32(in), Part::Free);  // image size
    m.Any(in, 8);                   // resolution
    if (indexed) {
      const int kind = in.Int(0, 2);  // the whole table, part of it, or more than the bits name
      used = kind == 0   ? 0
             : kind == 1 ? uint32_t(in.Int(1, int(most)))
                         : most + Any32(in) % (0xFFFFFFFFu - most) + 1;
      colours = kind == 1 ? used : most;
    } else {
      used = uint32_t(in.Int(0, 3));  // colours only suggested for a palette screen
    }
    m.Le32(used);
    m.Le32(Any32(in), Part::Free);  // important colours
    if (os2) {
      // The 40-byte header's fields cut where the header ends; the colours
      // used left out: a full table. Bytes from 40 on play no part.
      m.bytes.resize(std::min<size_t>(m.bytes.size(), 14 + header));
      m.parts.resize(m.bytes.size());
      if (header < 36) used = 0, colours = most;
      m.Any(in, int(14 + header - m.bytes.size()));
    }
  }
  std::array<uint32_t, 3> masks = {};
  if (!os2 && header >= 52) {
    for (uint32_t& mask : masks) {
      const uint32_t v = Any32(in);
      m.Le32(v, fields ? Part::Field : Part::Free);
      if (fields) mask = v;
    }
    if (header >= 56) m.Le32(Any32(in), Part::Free);  // alpha
    m.Any(in, int(14 + header - m.bytes.size()));     // colour space, gamma, profile
  }
  m.headerEnd = m.bytes.size();
  m.layoutEnd = m.headerEnd;
  // Masks after a 40-byte header; the colour table, or one suggested.
  std::vector<uint32_t> table;
  if (fields && header == 40) {
    for (uint32_t& mask : masks) m.Le32(mask = Any32(in));
    m.layoutEnd = m.bytes.size();
    if (compression == 6) m.Le32(Any32(in), Part::Free);  // alpha
  }
  if (indexed) {
    // Distinct colours, none black: a low byte of its own, and the last (low
    // byte 0) red at least 0x80. Otherwise any bytes, so that an entry may
    // read as a small number to a reader that looks for a field there.
    for (uint32_t i = 0; i < colours; ++i) {
      const uint32_t c = ((i + 1) & 0xFF) | uint32_t(in.Byte()) << 8 |
                         uint32_t((i == 255 ? 0x80 : 0) | in.Byte()) << 16;
      table.push_back(c);
      m.Put(uint8_t(c));
      m.Put(uint8_t(c >> 8));
      m.Put(uint8_t(c >> 16));
      if (!core) m.Put(in.Byte(), Part::Free);
    }
    m.layoutEnd = m.bytes.size();
  } else {
    m.Any(in, int(used) * 4);  // after the masks of bit fields
  }
  // The pixels right after, or where the file header says.
  const bool stated = in.Bool();
  if (stated) m.Any(in, in.Int(0, 9));
  const uint64_t bitsAt = m.bytes.size();
  if (stated) m.Set32(10, uint32_t(bitsAt));

  BmpLayout& l = m.layout;
  l.width = width;
  l.height = height;
  l.topDown = topDown;
  l.bits = bits;
  l.coding = compression == 1   ? BmpCoding::Rle8
             : compression == 2 ? BmpCoding::Rle4
             : fields           ? BmpCoding::BitFields
                                : BmpCoding::Plain;
  l.masks = masks;
  if (indexed) {
    l.colours = table;
    l.colours.resize(most, 0);
  }
  l.bitsAt = bitsAt;
  l.stride = (uint64_t(width) * uint64_t(bits) + 31) / 32 * 4;

  if (indexed) {
    const Indices idx =
        rle ? RleIndices(in, width, height, bits) : PlainIndices(in, width, height, bits);
    if (rle) {
      WriteCodes(m, in, idx, width, height, bits);
    } else {
      for (int i = 0; i < height; ++i) {
        const std::vector<int>& row = idx[size_t(topDown ? height - 1 - i : i)];
        std::vector<uint8_t> packed(size_t(l.stride), 0);
        for (int x = 0; x < width; ++x) {
          const size_t bit = size_t(x) * size_t(bits);
          packed[bit / 8] |= uint8_t(row[size_t(x)] << (8 - bits - int(bit % 8)));
        }
        const size_t used8 = (size_t(width) * size_t(bits) + 7) / 8;
        for (size_t k = 0; k < packed.size(); ++k)
          m.Put(k < used8 ? packed[k] : in.Byte(), k < used8 ? Part::Field : Part::Free);
      }
      m.pixelsEnd = m.bytes.size();
    }
    m.picture = true;
    m.image = Image(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int i = idx[size_t(height - 1 - y)][size_t(x)];
        m.image.at(x, y) = i < 0 ? 0u : l.colours[size_t(i)];
      }
    }
  } else {
    m.Any(in, in.Int(0, 16));  // pixels, read by GDI
  }

  // Kinds that must be refused, or left to decoders.
  auto field = [&](size_t at, uint32_t v, int size) {
    for (int i = 0; i < size; ++i) m.bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  const size_t info = 14;
  switch (variant) {
    case Variant::Sound:
      break;
    case Variant::TopDownCodes:
      if (rle) field(info + 8, uint32_t(-height), 4), m.read = BmpRead::Refused;
      break;
    case Variant::OtherBitCount:
      if (rle) field(info + 14, compression == 1 ? 4 : 8, 2), m.read = BmpRead::Refused;
      break;
    case Variant::NoPixels:
      field(info + (core ? 4 : 4 + in.Int(0, 1) * 4), 0, core ? 2 : 4);
      if (core && in.Bool()) field(info + 6, 0, 2);
      m.read = BmpRead::Refused;
      break;
    case Variant::OtherHeader: {
      // Of such a header only as far as the bit count is read (16 bytes),
      // and none below 16 bytes, where the core alone holds one.
      static constexpr uint32_t kOthers[] = {0, 1, 11, 13, 15, 17, 39, 41, 63, 65, 125, 0xFFFFFFFF};
      uint32_t size = in.Bool() ? kOthers[in.Int(0, 11)] : Any32(in);
      while (KnownHeader(size)) ++size;
      field(info, size, 4);
      m.headerEnd = m.layoutEnd = info + 16;
      const size_t bitsAt = info + 14;
      const bool counted = size >= 16 && m.bytes.size() >= bitsAt + 2;
      if (counted) m.parts[bitsAt] = m.parts[bitsAt + 1] = Part::Field;
      const int count = counted ? m.bytes[bitsAt] | m.bytes[bitsAt + 1] << 8 : 0;
      m.read = count > 8 ? BmpRead::Unknown : BmpRead::Refused;
      break;
    }
    case Variant::OtherCoding:
      if (os2 && header >= 20) {  // Huffman 1-D, RLE24 or none known
        field(info + 16, uint32_t(in.Int(0, 1) ? in.Int(3, 6) : in.Int(7, 0xFFFF)), 4);
        m.read = BmpRead::Refused;
      } else if (!os2 && !core) {
        const bool inside = in.Int(0, 1);
        field(info + 16, uint32_t(inside ? in.Int(4, 5) : in.Int(7, 0xFFFF)), 4);
        m.read = inside || !indexed ? BmpRead::Unknown : BmpRead::Refused;
      }
      break;
    case Variant::UnreadBits: {
      static constexpr int kPlain[] = {1, 2, 4, 8, 16, 24, 32};
      const int b = in.Bool() ? in.Int(0, 8) : in.Int(9, 0xFFFF);
      const bool read =
          rle      ? b == bits
          : fields ? b == 16 || b == 32
                   : std::find(std::begin(kPlain), std::end(kPlain), b) != std::end(kPlain);
      if (read) break;
      field(info + (core ? 10 : 14), uint32_t(b), 2);
      m.read = rle || b <= 8 || (os2 && fields) ? BmpRead::Refused : BmpRead::Unknown;
      break;
    }
  }
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
    BmpLayout layout;
    if (ReadLayout(data, size, layout) == BmpRead::Layout && layout.Indexed()) {
      Input bands(data, size);
      Image picture;
      CheckedPicture(data, size, layout, bands, picture);
    }
    return 0;
  }
  Input in(data, size);
  Made m = MakeBmp(in);
  // Bytes changed, and whether each change left the answer as it was.
  bool intact = true;
  for (int n = in.Int(0, 7) - 3; n > 0; --n) {
    const size_t at = size_t(in.Int(0, 0xFFFF)) % m.bytes.size();
    const uint8_t b = in.Byte();
    if (b == m.bytes[at]) continue;
    intact = intact && m.parts[at] == Part::Free;
    m.bytes[at] = b;
  }
  size_t length = m.bytes.size();
  if (in.Int(0, 3) == 3) length = size_t(in.Int(0, 0xFFFF)) % (length + 1);

  BmpLayout layout;
  const BmpRead read = ReadLayout(m.bytes.data(), length, layout);
  Image picture;
  const bool pictured = read == BmpRead::Layout && layout.Indexed() &&
                        CheckedPicture(m.bytes.data(), length, layout, in, picture);
  if (!intact) return 0;
  // Cut in the headers, the masks or the table: refused, unless the header
  // already says it is a kind left to decoders.
  if (length < 18) {
    Require(read == BmpRead::Unknown);
  } else if (length < m.headerEnd) {
    Require(read == BmpRead::Refused);
  } else if (length < m.layoutEnd) {
    Require(read == (m.read == BmpRead::Layout ? BmpRead::Refused : m.read));
  } else {
    Require(read == m.read);
  }
  if (read != BmpRead::Layout || m.read != BmpRead::Layout) return 0;
  Require(layout == m.layout);
  if (!m.picture) return 0;
  if (m.pixelsEnd > 0 && length < m.pixelsEnd) {
    Require(!pictured);  // uncompressed rows cut short
  } else if (length == m.bytes.size()) {
    Require(pictured);
    Require(picture.pixels == m.image.pixels);
  }
  return 0;
}
