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
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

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
  Put32(info + 20, uint32_t(fileSize - kFileHeaderSize - kInfoHeaderSize));
  Put32(info + 24, kPixelsPerMetre);
  Put32(info + 28, kPixelsPerMetre);
  return headers;
}

uint64_t BmpBandOffset(int width, int height, const Band& band) {
  return kFileHeaderSize + kInfoHeaderSize + Stride(width) * uint64_t(height - band.top - band.rows);
}

void BmpBandRows(const Band& band, std::vector<uint8_t>& out) {
  const size_t stride = size_t(Stride(band.width));
  out.assign(stride * size_t(band.rows), 0);
  for (int i = 0; i < band.rows; ++i) {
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

std::vector<uint8_t> EncodeBmp(const Image& image) {
  if (image.empty() || image.pixels.size() != size_t(image.width) * size_t(image.height)) return {};
  std::vector<uint8_t> file = BmpHeaders(image.width, image.height);
  if (file.empty()) return {};
  std::vector<uint8_t> rows;
  // The image is read-only here; the band only names its rows.
  BmpBandRows(Band{const_cast<uint32_t*>(image.pixels.data()), image.width, 0, image.height}, rows);
  file.insert(file.end(), rows.begin(), rows.end());
  return file;
}

bool DecodeBmp(const std::vector<uint8_t>& bytes, Image& out) {
  if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint8_t* h = bytes.data();
  const uint32_t dataOffset = Get32(h + 10);
  const uint8_t* info = h + kFileHeaderSize;
  if (Get32(info) < kInfoHeaderSize) return false;
  const int32_t width = int32_t(Get32(info + 4));
  const int32_t rawHeight = int32_t(Get32(info + 8));
  const uint16_t bits = Get16(info + 14);
  if (Get16(info + 12) != 1 || Get32(info + 16) != 0 || (bits != 24 && bits != 32)) return false;
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return false;
  const bool bottomUp = rawHeight > 0;
  const int32_t height = std::abs(rawHeight);
  const uint64_t bytesPerPixel = bits / 8;
  const uint64_t stride = (uint64_t(width) * bytesPerPixel + 3) & ~uint64_t(3);
  if (uint64_t(dataOffset) + stride * uint64_t(height) > bytes.size()) return false;

  Image image(width, height);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t fileRow = bottomUp ? height - 1 - y : y;
    const uint8_t* src = h + dataOffset + uint64_t(fileRow) * stride;
    for (int32_t x = 0; x < width; ++x) {
      image.at(x, y) = MakePixel(src[2], src[1], src[0]);
      src += bytesPerPixel;
    }
  }
  out = std::move(image);
  return true;
}

}  // namespace vistrel
