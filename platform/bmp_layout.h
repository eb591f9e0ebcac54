// How a BMP file lays out its pixels, read from its headers without a
// decoder: the road for bitmaps of colour indices, which this program draws
// itself, and for the ones that WIC refuses, which GDI draws.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/picture_header.h"

namespace vistrel {

enum class BmpCoding : uint8_t {
  Plain,      // BI_RGB: indices or colours as they are
  Rle8,       // BI_RLE8
  Rle4,       // BI_RLE4
  BitFields,  // BI_BITFIELDS or BI_ALPHABITFIELDS: colours by masks
};

struct BmpLayout {
  int width = 0;
  int height = 0;  // rows, always positive
  bool topDown = false;
  int bits = 0;  // 1, 2, 4, 8, 16, 24 or 32 a pixel
  BmpCoding coding = BmpCoding::Plain;
  std::array<uint32_t, 3> masks = {};  // red, green, blue; bit fields only
  // For at most 8 bits a pixel, a colour (0x00RRGGBB) for every index the
  // bits can name: the file's table, then black. Empty otherwise.
  std::vector<uint32_t> colours;
  uint64_t bitsAt = 0;  // where the pixels (or the run-length codes) start in the file
  uint64_t stride = 0;  // bytes of an uncompressed row, padded to 32 bits

  bool Indexed() const { return bits <= 8; }
  bool operator==(const BmpLayout&) const = default;
};

enum class BmpRead {
  Layout,   // read into the layout
  Refused,  // damaged, a layout the format does not allow (top-down run-length codes), or
            // colour indices in a form this reader does not know
  Unknown,  // not a bitmap, or a kind this reader leaves to decoders (JPEG or PNG inside,
            // colours in a form it does not know)
};

// The headers' layout. A BMP with a core (12), info (40), V2 (52), V3 (56),
// V4 (108) or V5 (124) header, or OS/2 2.x's (64 bytes, or a short form of
// it down to 16); uncompressed with 1, 2, 4, 8, 16, 24 or 32 bits a pixel,
// run-length coded (RLE8 or RLE4) or of 16- or 32-bit bit fields. A bitmap
// of 8 or fewer bits a pixel is never Unknown unless it holds a JPEG or PNG.
BmpRead ReadBmpLayout(ByteSource& in, BmpLayout& out);

}  // namespace vistrel
