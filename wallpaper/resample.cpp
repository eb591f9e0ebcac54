#include "wallpaper/resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vistrel {

namespace {

// Weights are fixed point with 12 fraction bits; every target pixel's
// weights add up to exactly kOne, so a solid colour stays solid.
constexpr int kShift = 12;
constexpr uint32_t kOne = 1u << kShift;

int SnapEdge(double v) {
  constexpr double kLimit = 1 << 30;
  return int(std::clamp(std::floor(v + 0.5), -kLimit, kLimit));
}

// For each target index of one axis: the source indices it reads and their weights.
struct AxisTaps {
  std::vector<int32_t> first;    // first source index of each target index
  std::vector<int32_t> offset;   // into weights; one more entry than targets
  std::vector<uint32_t> weights;
  int32_t sourceBegin = 0;       // the source indices used by any target index
  int32_t sourceEnd = 0;
};

// Target indices visibleBegin..visibleEnd - 1 of a span of targetSize pixels
// that starts at rectStart, reading a source of sourceSize pixels.
AxisTaps BuildAxis(int sourceSize, int rectStart, int targetSize, int visibleBegin, int visibleEnd) {
  AxisTaps taps;
  const int count = visibleEnd - visibleBegin;
  taps.first.reserve(size_t(count));
  taps.offset.reserve(size_t(count) + 1);
  const double S = sourceSize, D = targetSize;
  taps.sourceBegin = sourceSize;
  taps.sourceEnd = 0;
  for (int t = visibleBegin; t < visibleEnd; ++t) {
    const int j = t - rectStart;
    taps.offset.push_back(int32_t(taps.weights.size()));
    int first;
    if (targetSize < sourceSize) {
      // Area average: the source interval [a, b) that the target pixel covers.
      const double a = double(j) * S / D, b = double(j + 1) * S / D;
      first = std::min(int(std::floor(a)), sourceSize - 1);
      const int last = std::clamp(int(std::ceil(b)) - 1, first, sourceSize - 1);
      // Rounded running sums make the weights add up exactly.
      uint32_t given = 0;
      for (int k = first; k <= last; ++k) {
        const double covered = k == last ? 1.0 : (std::min(b, double(k + 1)) - a) * D / S;
        const uint32_t upTo = uint32_t(std::lround(std::clamp(covered, 0.0, 1.0) * kOne));
        taps.weights.push_back(upTo - given);
        given = upTo;
      }
    } else {
      // Bilinear between the two nearest source pixel centres.
      double c = (double(j) + 0.5) * S / D - 0.5;
      c = std::clamp(c, 0.0, S - 1.0);
      first = int(std::floor(c));
      const uint32_t w1 = uint32_t(std::lround((c - first) * kOne));
      if (w1 == 0 || first + 1 >= sourceSize) {
        taps.weights.push_back(kOne);
      } else {
        taps.weights.push_back(kOne - w1);
        taps.weights.push_back(w1);
      }
    }
    taps.first.push_back(first);
    const int end = first + int(taps.weights.size()) - taps.offset.back();
    taps.sourceBegin = std::min(taps.sourceBegin, first);
    taps.sourceEnd = std::max(taps.sourceEnd, end);
  }
  taps.offset.push_back(int32_t(taps.weights.size()));
  return taps;
}

}  // namespace

PixelRect SnapRect(float left, float top, float width, float height) {
  PixelRect r;
  if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(width) ||
      !std::isfinite(height)) {
    return r;
  }
  r.left = SnapEdge(left);
  r.top = SnapEdge(top);
  r.right = std::max(r.left, SnapEdge(double(left) + double(width)));
  r.bottom = std::max(r.top, SnapEdge(double(top) + double(height)));
  return r;
}

void DrawStretched(const Image& source, Image& target, float left, float top, float width,
                   float height) {
  if (source.empty() || target.empty()) return;
  const PixelRect rect = SnapRect(left, top, width, height);
  if (rect.width() <= 0 || rect.height() <= 0) return;
  const int x0 = std::max(rect.left, 0), x1 = std::min(rect.right, target.width);
  const int y0 = std::max(rect.top, 0), y1 = std::min(rect.bottom, target.height);
  if (x0 >= x1 || y0 >= y1) return;

  const AxisTaps across = BuildAxis(source.width, rect.left, rect.width(), x0, x1);
  const AxisTaps down = BuildAxis(source.height, rect.top, rect.height(), y0, y1);
  const int columns = across.sourceEnd - across.sourceBegin;
  // One row of the source, summed down, 8 fraction bits per channel.
  std::vector<uint32_t> row(size_t(columns) * 3);

  for (int y = y0; y < y1; ++y) {
    const int i = y - y0;
    std::fill(row.begin(), row.end(), 0u);
    for (int32_t t = down.offset[size_t(i)]; t < down.offset[size_t(i) + 1]; ++t) {
      const uint32_t w = down.weights[size_t(t)];
      if (w == 0) continue;
      const int sy = down.first[size_t(i)] + (t - down.offset[size_t(i)]);
      const uint32_t* src = &source.pixels[size_t(sy) * size_t(source.width) + size_t(across.sourceBegin)];
      uint32_t* acc = row.data();
      for (int x = 0; x < columns; ++x) {
        const uint32_t p = src[x];
        acc[0] += w * ((p >> 16) & 255u);
        acc[1] += w * ((p >> 8) & 255u);
        acc[2] += w * (p & 255u);
        acc += 3;
      }
    }
    for (uint32_t& v : row) v = (v + (1u << (kShift - 9))) >> (kShift - 8);

    uint32_t* out = &target.pixels[size_t(y) * size_t(target.width)];
    for (int x = x0; x < x1; ++x) {
      const int c = x - x0;
      uint32_t r = 0, g = 0, b = 0;
      const uint32_t* acc = &row[size_t(across.first[size_t(c)] - across.sourceBegin) * 3];
      for (int32_t t = across.offset[size_t(c)]; t < across.offset[size_t(c) + 1]; ++t) {
        const uint32_t w = across.weights[size_t(t)];
        r += w * acc[0];
        g += w * acc[1];
        b += w * acc[2];
        acc += 3;
      }
      constexpr int kDown = kShift + 8;
      constexpr uint32_t kHalf = 1u << (kDown - 1);
      out[x] = MakePixel(int((r + kHalf) >> kDown), int((g + kHalf) >> kDown), int((b + kHalf) >> kDown));
    }
  }
}

}  // namespace vistrel
