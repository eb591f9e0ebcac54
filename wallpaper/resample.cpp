#include "wallpaper/resample.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "wallpaper/parallel.h"

namespace vistrel {

namespace {

// Weights are fixed point with 12 fraction bits; every target pixel's
// weights add up to exactly kOne, so a solid colour stays solid.
constexpr int kShift = 12;
constexpr uint32_t kOne = 1u << kShift;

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

StretchDrawer::StretchDrawer(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                             float left, float top, float width, float height)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight) {
  if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) return;
  const PixelRect rect = SnapRect(left, top, width, height);
  if (rect.width() <= 0 || rect.height() <= 0) return;
  const int x0 = std::max(rect.left, 0), x1 = std::min(rect.right, targetWidth);
  const int y0 = std::max(rect.top, 0), y1 = std::min(rect.bottom, targetHeight);
  if (x0 >= x1 || y0 >= y1) return;
  x0_ = x0, x1_ = x1, y0_ = y0, y1_ = y1;
  across_ = BuildAxis(sourceWidth, rect.left, rect.width(), x0, x1);
  down_ = BuildAxis(sourceHeight, rect.top, rect.height(), y0, y1);
  bool twoAtMost = true;
  for (size_t c = 0; twoAtMost && c + 1 < across_.offset.size(); ++c)
    twoAtMost = across_.offset[c + 1] - across_.offset[c] <= 2;
  if (twoAtMost) {
    pairs_.reserve(size_t(x1 - x0));
    for (size_t c = 0; c + 1 < across_.offset.size(); ++c) {
      const size_t t = size_t(across_.offset[c]);
      const bool two = across_.offset[c + 1] - across_.offset[c] == 2;
      pairs_.push_back(Pair{uint32_t(across_.first[c] - across_.sourceBegin) * 4, across_.weights[t],
                            two ? across_.weights[t + 1] : 0u});
    }
  }
}

// Keeps the picture's rows first .. end - 1 at hand, reading only those not
// held yet; rows below first are let go.
bool StretchDrawer::Window(PictureReader& source, int first, int end) {
  const size_t w = size_t(sourceWidth_);
  if (first < windowEnd_ && first >= windowFirst_) {
    const int kept = windowEnd_ - first;
    std::copy(window_.begin() + std::ptrdiff_t(size_t(first - windowFirst_) * w),
              window_.begin() + std::ptrdiff_t(size_t(windowEnd_ - windowFirst_) * w), window_.begin());
    windowFirst_ = first;
    windowEnd_ = first + kept;
  } else {
    windowFirst_ = windowEnd_ = first;
  }
  if (end <= windowEnd_) return true;
  const size_t need = size_t(end - windowFirst_) * w;
  if (window_.size() < need) window_.resize(need);
  const int count = end - windowEnd_;
  if (!source.ReadRows(windowEnd_, count, &window_[size_t(windowEnd_ - windowFirst_) * w])) return false;
  windowEnd_ = end;
  return true;
}

bool StretchDrawer::Draw(PictureReader& source, const Band& band) {
  if (x0_ >= x1_ || band.width < x1_ || source.Width() != sourceWidth_ ||
      source.Height() != sourceHeight_) {
    return true;
  }
  int begin = std::max(band.top, y0_), end = std::min(band.top + band.rows, y1_);
  if (skip_.left <= x0_ && skip_.right >= x1_) {
    // Rows left out whole at either end of the band need not be read.
    if (skip_.top <= begin && skip_.bottom > begin) begin = std::min(end, skip_.bottom);
    if (skip_.top < end && skip_.bottom >= end) end = std::max(begin, skip_.top);
  }
  if (begin >= end) return true;
  const size_t i0 = size_t(begin - y0_), i1 = size_t(end - 1 - y0_);
  const int first = down_.first[i0];
  const int last = down_.first[i1] + (down_.offset[i1 + 1] - down_.offset[i1]);
  if (!Window(source, first, last)) return false;
  const int64_t perRow =
      4 * (int64_t(across_.sourceEnd - across_.sourceBegin) * int64_t(down_.weights.size()) / int64_t(down_.first.size()) +
           int64_t(across_.weights.size()));
  const int minRows = int(std::clamp<int64_t>(ParallelWorkPerPart() / std::max<int64_t>(perRow, 1), 1, 1 << 30));
  return ParallelRows(end - begin, minRows, [&](int from, int to) { DrawRows(begin + from, begin + to, band); });
}

void StretchDrawer::DrawRows(int begin, int end, const Band& band) const {
  static_assert(std::endian::native == std::endian::little, "a pixel's bytes are blue, green, red");
  const int columns = across_.sourceEnd - across_.sourceBegin;
  // One row of the source, summed down, 8 fraction bits per channel; four
  // lanes a pixel (blue, green, red, unused), as the pixel's own bytes lie,
  // so that the compiler can do a pixel's channels at once.
  std::vector<uint32_t> row(size_t(columns + 1) * 4);  // one more pixel, never weighed

  for (int y = begin; y < end; ++y) {
    const int i = y - y0_;
    // The columns to draw: all, or those left and right of the skipped part.
    int spans[2][2] = {{x0_, x1_}, {x1_, x1_}};
    if (y >= skip_.top && y < skip_.bottom && skip_.left < x1_ && skip_.right > x0_) {
      spans[0][1] = std::max(x0_, skip_.left);
      spans[1][0] = std::min(x1_, skip_.right);
      if (spans[0][0] >= spans[0][1] && spans[1][0] >= spans[1][1]) continue;
    }
    // The rows summed straight into the lanes: the first weighed row sets
    // them, the last one rounds them to 8 fraction bits on the way.
    const size_t lanes = size_t(columns) * 4;
    int32_t firstTap = -1, lastTap = -1;
    for (int32_t t = down_.offset[size_t(i)]; t < down_.offset[size_t(i) + 1]; ++t) {
      if (down_.weights[size_t(t)] == 0) continue;
      if (firstTap < 0) firstTap = t;
      lastTap = t;
    }
    if (firstTap < 0) std::fill(row.begin(), row.begin() + std::ptrdiff_t(lanes), 0u);
    for (int32_t t = firstTap; firstTap >= 0 && t <= lastTap; ++t) {
      const uint32_t w = down_.weights[size_t(t)];
      if (w == 0) continue;
      const int sy = down_.first[size_t(i)] + (t - down_.offset[size_t(i)]);
      const uint8_t* src = reinterpret_cast<const uint8_t*>(
          &window_[size_t(sy - windowFirst_) * size_t(sourceWidth_) + size_t(across_.sourceBegin)]);
      uint32_t* acc = row.data();
      constexpr uint32_t kRound = 1u << (kShift - 9);
      constexpr int kDrop = kShift - 8;
      if (t == firstTap && t == lastTap) {
        for (size_t k = 0; k < lanes; ++k) acc[k] = (w * uint32_t(src[k]) + kRound) >> kDrop;
      } else if (t == firstTap) {
        for (size_t k = 0; k < lanes; ++k) acc[k] = w * uint32_t(src[k]);
      } else if (t == lastTap) {
        for (size_t k = 0; k < lanes; ++k) acc[k] = (acc[k] + w * uint32_t(src[k]) + kRound) >> kDrop;
      } else {
        for (size_t k = 0; k < lanes; ++k) acc[k] += w * uint32_t(src[k]);
      }
    }

    uint32_t* out = band.row(y);
    constexpr int kDown = kShift + 8;
    constexpr uint32_t kHalf = 1u << (kDown - 1);
    for (const auto& span : spans) {
      if (!pairs_.empty()) {
        // At most two source pixels a target pixel (enlarging across): the
        // same sums, with a weight of 0 where there is only one.
        for (int x = span[0]; x < span[1]; ++x) {
          const Pair& p = pairs_[size_t(x - x0_)];
          const uint32_t* a = &row[p.lane];
          uint32_t sum[4];
          for (int k = 0; k < 4; ++k) sum[k] = p.w0 * a[k] + p.w1 * a[k + 4];
          out[x] = MakePixel(int((sum[2] + kHalf) >> kDown), int((sum[1] + kHalf) >> kDown),
                             int((sum[0] + kHalf) >> kDown));
        }
        continue;
      }
      for (int x = span[0]; x < span[1]; ++x) {
        const int c = x - x0_;
        uint32_t sum[4] = {0, 0, 0, 0};
        const uint32_t* acc = &row[size_t(across_.first[size_t(c)] - across_.sourceBegin) * 4];
        for (int32_t t = across_.offset[size_t(c)]; t < across_.offset[size_t(c) + 1]; ++t) {
          const uint32_t w = across_.weights[size_t(t)];
          for (int k = 0; k < 4; ++k) sum[k] += w * acc[k];
          acc += 4;
        }
        out[x] = MakePixel(int((sum[2] + kHalf) >> kDown), int((sum[1] + kHalf) >> kDown),
                           int((sum[0] + kHalf) >> kDown));
      }
    }
  }
}

bool DrawStretched(const Image& source, Image& target, float left, float top, float width,
                   float height) {
  if (source.empty()) return true;
  // The reader borrows the source's pixels: no copy of the picture. None
  // for an image whose pixels do not match its size.
  const std::unique_ptr<PictureReader> reader = BorrowingReader(source);
  return reader && DrawStretched(*reader, target, left, top, width, height);
}

bool DrawStretched(PictureReader& source, Image& target, float left, float top, float width,
                   float height) {
  if (target.empty()) return true;
  try {
    StretchDrawer drawer(source.Width(), source.Height(), target.width, target.height, left, top,
                         width, height);
    // In bands, as a change run draws: the rows at hand stay few.
    constexpr int kBandRows = 128;
    for (int top = 0; top < target.height; top += kBandRows) {
      if (!drawer.Draw(source, Band{&target.pixels[size_t(top) * size_t(target.width)],
                                    target.width, top, std::min(kBandRows, target.height - top)}))
        return false;
    }
    return true;
  } catch (const std::bad_alloc&) {  // the taps or the picture's rows
    return false;
  }
}

}  // namespace vistrel
