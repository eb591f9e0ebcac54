// A picture in memory: 32-bit pixels, top-down, the layout of a 32-bit DIB
// (blue in the lowest byte, then green, red, and an unused top byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vistrel {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // width * height, row after row from the top

  Image() = default;
  Image(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}

  bool empty() const { return width <= 0 || height <= 0; }
  uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Pixel word from channels, and back.
inline uint32_t MakePixel(int r, int g, int b) {
  return (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) | uint32_t(b & 255);
}
inline int PixelRed(uint32_t p) { return int((p >> 16) & 255); }
inline int PixelGreen(uint32_t p) { return int((p >> 8) & 255); }
inline int PixelBlue(uint32_t p) { return int(p & 255); }

}  // namespace vistrel
