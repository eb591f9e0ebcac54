#include "platform/bmp_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fixtures/picture_makers.h"

namespace vistrel {
namespace {

using Bytes = std::vector<uint8_t>;

using testing::detail::Le16;
using testing::detail::Le32;

// A bitmap's headers as a test states them; what follows them is `after`.
struct Header {
  uint32_t size = 40;  // 12: core
  int32_t width = 5, height = 3;
  int bits = 8;
  uint32_t compression = 0;
  uint32_t used = 0;
  uint32_t bitsAt = 0;               // as the file header states it
  Bytes after;                       // masks, table, pixels
  std::vector<uint32_t> masks = {};  // in the header from 52 bytes on
};

Bytes Make(const Header& h) {
  Bytes v = {'B', 'M'};
  Le32(v, 0);  // file size: read by nobody
  Le32(v, 0);
  Le32(v, h.bitsAt);
  Le32(v, h.size);
  if (h.size == 12) {
    Le16(v, uint32_t(h.width));
    Le16(v, uint32_t(h.height));
    Le16(v, 1);
    Le16(v, uint32_t(h.bits));
  } else {
    Le32(v, uint32_t(h.width));
    Le32(v, uint32_t(h.height));
    Le16(v, 1);
    Le16(v, uint32_t(h.bits));
    Le32(v, h.compression);
    Le32(v, 0xDEADBEEF);  // image size: read by nobody
    Le32(v, 2835);
    Le32(v, 2835);
    Le32(v, h.used);
    Le32(v, 7);  // important colours
    for (uint32_t m : h.masks) Le32(v, m);
    v.resize(14 + h.size, 0x5A);  // the rest of a larger header: colour space, gamma, profile
  }
  v.insert(v.end(), h.after.begin(), h.after.end());
  return v;
}

// Table entries: blue, green, red (and a fourth byte in the info headers).
Bytes Entries(std::vector<uint32_t> rgb, int entry = 4) {
  Bytes v;
  for (uint32_t c : rgb) {
    v.insert(v.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
    if (entry == 4) v.push_back(0xEE);  // reserved: read by nobody
  }
  return v;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<uint32_t> Padded(std::vector<uint32_t> colours, size_t to) {
  colours.resize(to, 0);
  return colours;
}

BmpRead Read(const Bytes& bytes, BmpLayout& layout) {
  BufferSource source(bytes.data(), bytes.size());
  return ReadBmpLayout(source, layout);
}

TEST(BmpLayoutTest, ReadsEveryHeaderForm) {
  const std::vector<uint32_t> three = {0x112233, 0x445566, 0x778899};
  Bytes masksAfter;
  for (uint32_t m : {0xF800u, 0x07E0u, 0x001Fu}) Le32(masksAfter, m);
  Bytes alphaMasksAfter = masksAfter;
  Le32(alphaMasksAfter, 0xFF000000u);
  struct Case {
    const char* name;
    Header header;
    BmpLayout want;
  } cases[] = {
      {"info, 8 bits, a table of three",
       {40, 5, 3, 8, 0, 3, 0, Entries(three)},
       {5, 3, false, 8, BmpCoding::Plain, {}, Padded(three, 256), 14 + 40 + 12, 8}},
      {"info, 8 bits, a full table (colours used 0)",
       {40, 4, 2, 8, 0, 0, 1078, Entries(Padded(three, 256))},
       {4, 2, false, 8, BmpCoding::Plain, {}, Padded(three, 256), 1078, 4}},
      {"info, 4 bits, more colours used than the bits name",
       {40, 9, 1, 4, 0, 300, 0, Entries(Padded(three, 16))},
       {9, 1, false, 4, BmpCoding::Plain, {}, Padded(three, 16), 14 + 40 + 64, 8}},
      {"core, 4 bits: always a full table of three-byte entries",
       {12, 33, 7, 4, 0, 0, 0, Entries(Padded(three, 16), 3)},
       {33, 7, false, 4, BmpCoding::Plain, {}, Padded(three, 16), 14 + 12 + 48, 20}},
      {"core, 24 bits",
       {12, 3, 2, 24, 0, 0, 0, {}},
       {3, 2, false, 24, BmpCoding::Plain, {}, {}, 26, 12}},
      {"V5, 1 bit, top-down, its pixels where the file header says",
       {124, 70, -2, 1, 0, 2, 500, Entries({0xFFFFFF, 0x000001})},
       {70, 2, true, 1, BmpCoding::Plain, {}, {0xFFFFFF, 0x000001}, 500, 12}},
      {"info, RLE8",
       {40, 64, 48, 8, 1, 2, 0, Entries({1, 2})},
       {64, 48, false, 8, BmpCoding::Rle8, {}, Padded({1, 2}, 256), 14 + 40 + 8, 64}},
      {"V4, RLE4",
       {108, 5, 3, 4, 2, 1, 0, Entries({0x0000FF})},
       {5, 3, false, 4, BmpCoding::Rle4, {}, Padded({0x0000FF}, 16), 14 + 108 + 4, 4}},
      {"info, 16-bit bit fields, masks after the header",
       {40, 3, 3, 16, 3, 0, 0, masksAfter},
       {3, 3, false, 16, BmpCoding::BitFields, {0xF800, 0x07E0, 0x001F}, {}, 14 + 40 + 12, 8}},
      {"info, 16-bit bit fields, a suggested table after the masks",
       {40, 3, 3, 16, 3, 2, 0, Concat(masksAfter, Entries({1, 2}))},
       {3, 3, false, 16, BmpCoding::BitFields, {0xF800, 0x07E0, 0x001F}, {}, 14 + 40 + 12 + 8, 8}},
      {"info, 32-bit alpha bit fields: four masks after the header",
       {40, 2, -2, 32, 6, 0, 0, alphaMasksAfter},
       {2, 2, true, 32, BmpCoding::BitFields, {0xF800, 0x07E0, 0x001F}, {}, 14 + 40 + 16, 8}},
      {"V3, bit fields in the header",
       {56, 2, 2, 32, 3, 0, 0, {}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
       {2, 2, false, 32, BmpCoding::BitFields, {0xFF0000, 0xFF00, 0xFF}, {}, 14 + 56, 8}},
      {"V4, 24 bits, masks that plain pixels ignore, a suggested table",
       {108, 2, 2, 24, 0, 2, 0, Entries({1, 2}), {1, 2, 3, 4}},
       {2, 2, false, 24, BmpCoding::Plain, {}, {}, 14 + 108 + 8, 8}},
      {"info, 2 bits, a table of three",
       {40, 17, 2, 2, 0, 3, 0, Entries(three)},
       {17, 2, false, 2, BmpCoding::Plain, {}, Padded(three, 4), 14 + 40 + 12, 8}},
      {"core, 2 bits",
       {12, 4, 1, 2, 0, 0, 0, Entries(Padded(three, 4), 3)},
       {4, 1, false, 2, BmpCoding::Plain, {}, Padded(three, 4), 14 + 12 + 12, 4}},
      // OS/2 2.x: fields of its own past the 40-byte ones, four-byte entries.
      {"OS/2 64, 8 bits, a table of three",
       {64, 5, 3, 8, 0, 3, 0, Entries(three)},
       {5, 3, false, 8, BmpCoding::Plain, {}, Padded(three, 256), 14 + 64 + 12, 8}},
      {"OS/2 64, RLE8",
       {64, 64, 48, 8, 1, 2, 0, Entries({1, 2})},
       {64, 48, false, 8, BmpCoding::Rle8, {}, Padded({1, 2}, 256), 14 + 64 + 8, 64}},
      {"OS/2 64, 24 bits",
       {64, 3, -2, 24, 0, 0, 0, {}},
       {3, 2, true, 24, BmpCoding::Plain, {}, {}, 14 + 64, 12}},
      {"OS/2 42, 2 bits, a table of one",
       {42, 5, 3, 2, 0, 1, 0, Entries({0xABCDEF})},
       {5, 3, false, 2, BmpCoding::Plain, {}, Padded({0xABCDEF}, 4), 14 + 42 + 4, 4}},
      // Short forms: what they leave out means no compression and a full table.
      {"OS/2 16: compression and colours used left out",
       {16, 9, 2, 4, 1, 3, 0, Entries(Padded(three, 16))},
       {9, 2, false, 4, BmpCoding::Plain, {}, Padded(three, 16), 14 + 16 + 64, 8}},
      {"OS/2 20, RLE4: colours used left out",
       {20, 5, 3, 4, 2, 1, 0, Entries(Padded({0xFF}, 16))},
       {5, 3, false, 4, BmpCoding::Rle4, {}, Padded({0xFF}, 16), 14 + 20 + 64, 4}},
      {"OS/2 32, 1 bit: colours used left out",
       {32, 3, 1, 1, 0, 1, 0, Entries({0x010203, 0x040506})},
       {3, 1, false, 1, BmpCoding::Plain, {}, {0x010203, 0x040506}, 14 + 32 + 8, 4}},
      {"OS/2 36, 1 bit: colours used kept",
       {36, 3, 1, 1, 0, 1, 0, Entries({0x010203})},
       {3, 1, false, 1, BmpCoding::Plain, {}, {0x010203, 0}, 14 + 36 + 4, 4}},
  };
  for (const Case& c : cases) {
    BmpLayout got;
    ASSERT_EQ(Read(Make(c.header), got), BmpRead::Layout) << c.name;
    EXPECT_EQ(got.width, c.want.width) << c.name;
    EXPECT_EQ(got.height, c.want.height) << c.name;
    EXPECT_EQ(got.topDown, c.want.topDown) << c.name;
    EXPECT_EQ(got.bits, c.want.bits) << c.name;
    EXPECT_EQ(got.coding, c.want.coding) << c.name;
    EXPECT_EQ(got.masks, c.want.masks) << c.name;
    EXPECT_EQ(got.colours, c.want.colours) << c.name;
    EXPECT_EQ(got.bitsAt, c.want.bitsAt) << c.name;
    EXPECT_EQ(got.stride, c.want.stride) << c.name;
  }
}

// Damage, layouts the format does not allow and colour indices in a form
// this reader does not know are refused; other kinds that decoders may know
// better are left to them.
TEST(BmpLayoutTest, RefusesDamageAndLeavesOtherKindsToDecoders) {
  const Bytes table = Entries(Padded({1}, 256));
  Bytes masks;
  for (uint32_t m : {0xFF0000u, 0xFF00u, 0xFFu}) Le32(masks, m);
  const Bytes cutTable = Make({40, 5, 3, 8, 0, 0, 0, Bytes(table.begin(), table.end() - 1)});
  const Bytes cutMasks = Make({40, 5, 3, 32, 3, 0, 0, Bytes(masks.begin(), masks.end() - 1)});
  const Bytes whole = Make({124, 5, 3, 24, 0, 0, 0, {}});
  const Bytes otherSize = Make({100, 5, 3, 24, 0, 0, 0, {}});
  struct Case {
    const char* name;
    Bytes bytes;
    BmpRead want;
  } cases[] = {
      {"top-down RLE8", Make({40, 5, -3, 8, 1, 0, 0, table}), BmpRead::Refused},
      {"top-down RLE4", Make({40, 5, -3, 4, 2, 0, 0, table}), BmpRead::Refused},
      {"RLE8 of 4 bits", Make({40, 5, 3, 4, 1, 0, 0, table}), BmpRead::Refused},
      {"RLE4 of 8 bits", Make({40, 5, 3, 8, 2, 0, 0, table}), BmpRead::Refused},
      {"no columns", Make({40, 0, 3, 24, 0, 0, 0, {}}), BmpRead::Refused},
      {"negative width", Make({40, -5, 3, 24, 0, 0, 0, {}}), BmpRead::Refused},
      {"no rows", Make({40, 5, 0, 24, 0, 0, 0, {}}), BmpRead::Refused},
      {"the lowest height", Make({40, 5, INT32_MIN, 24, 0, 0, 0, {}}), BmpRead::Refused},
      {"no core rows", Make({12, 5, 0, 24, 0, 0, 0, {}}), BmpRead::Refused},
      {"cut in the header", Bytes(whole.begin(), whole.end() - 1), BmpRead::Refused},
      {"cut in the table", cutTable, BmpRead::Refused},
      {"cut in the masks", cutMasks, BmpRead::Refused},
      {"not a bitmap",
       {'M', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0},
       BmpRead::Unknown},
      {"cut before the header's size",
       {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0},
       BmpRead::Unknown},
      {"JPEG inside", Make({40, 5, 3, 0, 4, 0, 0, {}}), BmpRead::Unknown},
      {"PNG inside", Make({40, 5, 3, 0, 5, 0, 0, {}}), BmpRead::Unknown},
      {"JPEG inside, 8 bits stated", Make({40, 5, 3, 8, 4, 0, 0, {}}), BmpRead::Unknown},
      {"24-bit bit fields", Make({40, 5, 3, 24, 3, 0, 0, masks}), BmpRead::Unknown},
      {"24 bits of an unknown compression", Make({40, 5, 3, 24, 7, 0, 0, {}}), BmpRead::Unknown},
      {"a header of another size, 24 bits", Make({100, 5, 3, 24, 0, 0, 0, {}}), BmpRead::Unknown},
      {"OS/2 ending inside a field, 24 bits", Make({41, 5, 3, 24, 0, 0, 0, {}}), BmpRead::Unknown},
      // Colour indices that this reader does not read go to no decoder either.
      {"3 bits a pixel", Make({40, 5, 3, 3, 0, 0, 0, table}), BmpRead::Refused},
      {"no bits a pixel, uncompressed", Make({40, 5, 3, 0, 0, 0, 0, {}}), BmpRead::Refused},
      {"8-bit bit fields", Make({40, 5, 3, 8, 3, 0, 0, masks}), BmpRead::Refused},
      {"8 bits of an unknown compression", Make({40, 5, 3, 8, 7, 0, 0, table}), BmpRead::Refused},
      {"a header of another size, 8 bits", Make({100, 5, 3, 8, 0, 0, 0, table}), BmpRead::Refused},
      {"OS/2 ending inside a field, 8 bits", Make({41, 5, 3, 8, 0, 0, 0, table}), BmpRead::Refused},
      {"a header too small for the bit count", Make({15, 5, 3, 24, 0, 0, 0, {}}), BmpRead::Refused},
      {"a header of another size cut before the bit count",
       Bytes(otherSize.begin(), otherSize.begin() + 14 + 15), BmpRead::Refused},
      {"OS/2 Huffman 1-D", Make({64, 5, 3, 1, 3, 0, 0, Entries({1, 2})}), BmpRead::Refused},
      {"OS/2 code 3 of 32 bits: not bit fields", Make({64, 5, 3, 32, 3, 0, 0, masks}),
       BmpRead::Refused},
      {"OS/2 RLE24", Make({64, 5, 3, 24, 4, 0, 0, {}}), BmpRead::Refused},
      {"OS/2 of a code past those known", Make({48, 5, 3, 8, 6, 0, 0, table}), BmpRead::Refused},
  };
  for (const Case& c : cases) {
    BmpLayout got;
    got.width = 77;
    EXPECT_EQ(Read(c.bytes, got), c.want) << c.name;
    EXPECT_EQ(got.width, 77) << c.name << ": the layout is left as it was";
  }
}

}  // namespace
}  // namespace vistrel
