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
  kJpeg = 4,
  kPng = 5,
  kAlphaBitFields = 6,  // bit fields with an alpha mask after the three
};

// The headers this reader knows: Windows' core (12), info (40), V2 (52), V3
// (56), V4 (108) and V5 (124); and OS/2 2.x's, 64 bytes or a short form of
// it that ends where one of its fields ends, down to 16 bytes.
enum class Header { Core, Windows, Os2, Other };

Header KindOf(uint32_t size) {
  switch (size) {
    case 12:
      return Header::Core;
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
      return Header::Windows;
    case 16:
    case 20:
    case 24:
    case 28:
    case 32:
    case 36:
    case 42:
    case 44:
    case 46:
    case 48:
    case 60:
    case 64:
      return Header::Os2;
    default:
      return Header::Other;
  }
}

}  // namespace

BmpRead ReadBmpLayout(ByteSource& in, BmpLayout& out) {
  uint8_t h[14 + 124] = {};
  if (!in.ReadAt(0, h, 18) || h[0] != 'B' || h[1] != 'M') return BmpRead::Unknown;
  const uint32_t headerSize = Le32(h + 14);
  const Header kind = KindOf(headerSize);
  // Below 16 bytes no header but the core holds the bit count; of a header
  // of a size not known, only as far as the bit count is read.
  if (kind == Header::Other && headerSize < 16) return BmpRead::Refused;
  const uint32_t size = kind == Header::Other ? 16 : headerSize;
  if (!in.ReadAt(0, h, 14 + size)) return BmpRead::Refused;
  const uint8_t* b = h + 14;
  const bool core = kind == Header::Core;
  // A field that a short OS/2 header leaves out takes its zero meaning: no
  // compression, a full table.
  const auto field = [&](uint32_t at) { return at + 4 <= size ? Le32(b + at) : 0u; };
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
    compression = field(16);
    used = field(32);
  }
  // A bitmap of colour indices is read here or by no one: decoders showed
  // memory contents for indices past a short table and pixels that codes
  // skip. Only a JPEG or PNG inside is left to them, whatever it states.
  const bool inside = kind == Header::Windows && (compression == kJpeg || compression == kPng);
  const BmpRead unread = l.bits <= 8 && !inside ? BmpRead::Refused : BmpRead::Unknown;
  if (kind == Header::Other) return unread;
  switch (compression) {
    case kRgb:
      if (l.bits != 1 && l.bits != 2 && l.bits != 4 && l.bits != 8 && l.bits != 16 &&
          l.bits != 24 && l.bits != 32)
        return unread;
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
      // OS/2's 3 is Huffman 1-D coding, and it has no 6.
      if (kind == Header::Os2) return BmpRead::Refused;
      if (l.bits != 16 && l.bits != 32) return unread;
      l.coding = BmpCoding::BitFields;
      break;
    default:
      // OS/2's 4 is RLE24, read by no decoder we trust with it.
      return kind == Header::Os2 ? BmpRead::Refused : unread;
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
