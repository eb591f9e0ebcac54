/*
 * Writes a 24-bit bottom-up BMP in pieces. BmpFileSize rejects non-positive sizes and files over
 * 0x7FFFFFFF bytes, returning 0, and BmpHeaders then gives no headers. BmpBandOffset places a
 * band's rows, and BmpBandRows turns a band's 32-bit pixels into padded rows in file order. Both
 * must use the same width and height as the headers.
 */
#include "wallpaper/bmp.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace vistrel {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPixelsPerMetre = 3780;  // 96 dots per inch

void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

// Rows are padded to four bytes: a width of 3 gives 12 bytes, and a width of 5 gives 16.
static uint64_t Stride(int width) { return (uint64_t(width) * 3 + 3) & ~uint64_t(3); }

uint64_t BmpFileSize(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  const uint64_t size = kFileHeaderSize + kInfoHeaderSize + Stride(width) * uint64_t(height);
  return size > 0x7FFFFFFFu ? 0 : size;
}

std::vector<uint8_t> BmpHeaders(int width, int height) {
  const uint64_t fileSize = BmpFileSize(width, height);
  if (fileSize == 0) return {};
  std::vector<uint8_t> headers(kFileHeaderSize + kInfoHeaderSize, 0);
  uint8_t* h = headers.data();
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, uint32_t(fileSize));
  Put32(h + 10, kFileHeaderSize + kInfoHeaderSize);
  uint8_t* info = h + kFileHeaderSize;
  Put32(info + 0, kInfoHeaderSize);
  Put32(info + 4, uint32_t(width));
  Put32(info + 8, uint32_t(height));  // positive: bottom-up
  Put16(info + 12, 1);                // planes
  Put16(info + 14, 24);
  Put32(info + 16, 0);  // BI_RGB
  // The image size field holds the pixel bytes alone.
  Put32(info + 20, uint32_t(fileSize - kFileHeaderSize - kInfoHeaderSize));
  Put32(info + 24, kPixelsPerMetre);
  Put32(info + 28, kPixelsPerMetre);
  return headers;
}

uint64_t BmpBandOffset(int width, int height, const Band& band) {
  // Lower bands come first in the file. With a height of 100, the band at top 64 with 36 rows
  // starts at 54, and the band at top 0 with 64 rows starts at 54 + 36 strides.
  return kFileHeaderSize + kInfoHeaderSize + Stride(width) * uint64_t(height - band.top - band.rows);
}

void BmpBandRows(const Band& band, std::vector<uint8_t>& out) {
  const size_t stride = size_t(Stride(band.width));
  out.assign(stride * size_t(band.rows), 0);
  for (int i = 0; i < band.rows; ++i) {
    // Rows are taken from the band's last row upward. Each pixel's low three bytes are written
    // lowest first and the fourth is dropped, while padding stays zero from assign.
    const uint32_t* src = band.row(band.top + band.rows - 1 - i);
    uint8_t* dst = out.data() + size_t(i) * stride;
    for (int x = 0; x < band.width; ++x) {
      const uint32_t p = src[x];
      dst[0] = uint8_t(p);
      dst[1] = uint8_t(p >> 8);
      dst[2] = uint8_t(p >> 16);
      dst += 3;
    }
  }
}

}  // namespace vistrel
