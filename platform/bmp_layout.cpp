#include "platform/bmp_layout.h"

#include <cstdint>
#include <cstring>

namespace vistrel {
namespace {

enum : uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6,  // bit fields with an alpha mask after the three
};

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool KnownHeader(uint32_t size) {
  return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

}  // namespace

BmpRead ReadBmpLayout(ByteSource& in, BmpLayout& out) {
  uint8_t h[14 + 124] = {};
  if (!in.ReadAt(0, h, 18) || h[0] != 'B' || h[1] != 'M') return BmpRead::Unknown;
  const uint32_t headerSize = Le32(h + 14);
  if (!KnownHeader(headerSize)) return BmpRead::Unknown;
  if (!in.ReadAt(0, h, 14 + headerSize)) return BmpRead::Refused;
  const uint8_t* b = h + 14;
  const bool core = headerSize == 12;
  BmpLayout l;
  long long width, height;
  uint32_t compression = kRgb, used = 0;
  if (core) {
    width = Le16(b + 4);
    height = Le16(b + 6);
    l.bits = Le16(b + 10);
  } else {
    width = int32_t(Le32(b + 4));
    height = int32_t(Le32(b + 8));
    l.bits = Le16(b + 14);
    compression = Le32(b + 16);
    used = Le32(b + 32);
  }
  switch (compression) {
    case kRgb:
      if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 16 && l.bits != 24 && l.bits != 32)
        return BmpRead::Unknown;
      l.coding = BmpCoding::Plain;
      break;
    case kRle8:
    case kRle4:
      // Run-length codes go bottom-up only, of the one bit count each.
      if (l.bits != (compression == kRle8 ? 8 : 4) || height < 0) return BmpRead::Refused;
      l.coding = compression == kRle8 ? BmpCoding::Rle8 : BmpCoding::Rle4;
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (l.bits != 16 && l.bits != 32) return BmpRead::Unknown;
      l.coding = BmpCoding::BitFields;
      break;
    default:
      return BmpRead::Unknown;
  }
  if (width <= 0 || height == 0 || height == INT32_MIN) return BmpRead::Refused;
  l.width = int(width);
  l.topDown = height < 0;
  l.height = int(height < 0 ? -height : height);
  l.stride = (uint64_t(l.width) * uint64_t(l.bits) + 31) / 32 * 4;

  uint64_t at = 14 + headerSize;  // what follows the header
  if (l.coding == BmpCoding::BitFields) {
    // In the header from its 52-byte form on, after it before that.
    uint8_t masks[12];
    if (headerSize >= 52) {
      std::memcpy(masks, b + 40, sizeof masks);
    } else {
      if (!in.ReadAt(at, masks, sizeof masks)) return BmpRead::Refused;
      at += compression == kAlphaBitFields ? 16 : 12;
    }
    for (int i = 0; i < 3; ++i) l.masks[size_t(i)] = Le32(masks + 4 * i);
  }
  if (l.Indexed()) {
    // Indices past a short table are black, as on a black surface where
    // they draw nothing.
    const uint32_t most = 1u << l.bits;
    const uint32_t colours = core || used == 0 || used > most ? most : used;
    const unsigned entry = core ? 3 : 4;
    uint8_t table[256 * 4];
    if (!in.ReadAt(at, table, size_t(colours) * entry)) return BmpRead::Refused;
    at += uint64_t(colours) * entry;
    l.colours.assign(most, 0);
    for (uint32_t i = 0; i < colours; ++i) {
      const uint8_t* e = table + i * entry;  // blue, green, red
      l.colours[i] = uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16;
    }
  } else {
    // A table that only suggests colours for a palette screen, after the
    // masks of bit fields.
    at += uint64_t(used) * 4;
  }
  const uint32_t stated = Le32(h + 10);
  l.bitsAt = stated != 0 ? stated : at;
  out = std::move(l);
  return BmpRead::Layout;
}

}  // namespace vistrel
