#include "wallpaper/shadow.h"

#include <algorithm>
#include <cmath>

namespace vistrel {

void SeparaRGB(int32_t colour, int32_t& red, int32_t& green, int32_t& blue) {
  // Division truncates toward zero, as the colour numbers were always split.
  red = colour & 255;
  green = (colour / 256) & 255;
  blue = (colour / 65536) & 255;
}

namespace {

// To the nearest whole number, an exact half to the even neighbour, as
// nearbyint does in the default rounding mode; adding and taking away 2^52
// leaves exactly that, and costs far less than the library call on MinGW.
double RoundHalfEven(double s) {
  constexpr double kTwo52 = 4503599627370496.0;
  if (!(std::fabs(s) < kTwo52 / 2)) return std::nearbyint(s);
  const double big = s >= 0 ? s + kTwo52 : s - kTwo52;
  return s >= 0 ? big - kTwo52 : big + kTwo52;
}

class ShadowSurface {
 public:
  ShadowSurface(const Band& band, const SurfaceView& view, int32_t colour)
      : band_(band), view_(view) {
    SeparaRGB(colour, target_[0], target_[1], target_[2]);
    // The view's rows and columns that lie in the band: positions outside
    // them change nothing, so the passes need not visit them.
    rowBegin_ = std::max<int64_t>(0, int64_t(band.top) - view.top);
    rowEnd_ = std::min<int64_t>(view.height, int64_t(band.top) + band.rows - view.top);
    columnBegin_ = std::max<int64_t>(0, -int64_t(view.left));
    columnEnd_ = std::min<int64_t>(view.width, int64_t(band.width) - view.left);
  }

  int64_t width() const { return view_.width; }
  int64_t height() const { return view_.height; }
  int64_t rowBegin() const { return rowBegin_; }
  int64_t rowEnd() const { return rowEnd_; }
  int64_t columnBegin() const { return columnBegin_; }
  int64_t columnEnd() const { return columnEnd_; }

  void Blend(int64_t x, int64_t y, double f) {
    if (x < columnBegin_ || x >= columnEnd_ || y < rowBegin_ || y >= rowEnd_) return;
    const int64_t ix = x + view_.left;
    const int64_t iy = y + view_.top;
    uint32_t& pixel = band_.row(int(iy))[ix];
    int32_t channel[3];
    // The image keeps red high; the colour number keeps it low.
    SeparaRGB(PixelRed(pixel) + PixelGreen(pixel) * 256 + PixelBlue(pixel) * 65536, channel[0],
              channel[1], channel[2]);
    for (int c = 0; c < 3; ++c) {
      // Each step rounded to double, in this order; the result to the even
      // neighbour on an exact half.
      const double v = channel[c];
      const double p = v * f;
      const double q = v - p;
      const double tf = double(target_[c]) * f;
      const double s = q + tf;
      channel[c] = int32_t(std::clamp(RoundHalfEven(s), 0.0, 255.0));
    }
    pixel = MakePixel(channel[0], channel[1], channel[2]);
  }

 private:
  Band band_;
  SurfaceView view_;
  int32_t target_[3];
  int64_t rowBegin_ = 0, rowEnd_ = 0, columnBegin_ = 0, columnEnd_ = 0;
};

void Shade(ShadowSurface& s, int32_t depth) {
  if (depth < 0) return;
  const double step = depth > 0 ? 1.0 / double(depth) : 0.0;  // depth 0 never uses it
  // Beyond half the larger side every ring is empty: stop there.
  const int64_t lastRing = std::min<int64_t>(depth, std::max(s.width(), s.height()) + 1);

  double weight = 1.0;
  int64_t firstRow = 0, lastRow = s.height() - 1;
  for (int64_t k = 0; k <= lastRing; ++k) {
    const int64_t yFrom = std::max(firstRow, s.rowBegin()), yTo = std::min(lastRow, s.rowEnd() - 1);
    for (int64_t y = yFrom; y <= yTo; ++y) {
      s.Blend(k, y, weight);
      s.Blend(s.width() - 1 - k, y, weight);
    }
    --lastRow;
    ++firstRow;
    weight -= step;
  }

  weight = 1.0;
  int64_t firstColumn = 1, lastColumn = s.width() - 2;
  for (int64_t k = 0; k <= lastRing; ++k) {
    const int64_t xFrom = std::max(firstColumn, s.columnBegin()), xTo = std::min(lastColumn, s.columnEnd() - 1);
    const bool top = k >= s.rowBegin() && k < s.rowEnd();
    const bool bottom = s.height() - 1 - k >= s.rowBegin() && s.height() - 1 - k < s.rowEnd();
    if (top || bottom) {
      for (int64_t x = xFrom; x <= xTo; ++x) {
        s.Blend(x, k, weight);
        s.Blend(x, s.height() - 1 - k, weight);
      }
    }
    --lastColumn;
    ++firstColumn;
    weight -= step;
  }
}

}  // namespace

void SombraInterna(const Band& band, const SurfaceView& view, int32_t depth, int32_t colour) {
  if (view.width <= 0 || view.height <= 0 || band.width <= 0 || band.rows <= 0) return;
  ShadowSurface surface(band, view, colour);
  Shade(surface, depth);
}

}  // namespace vistrel
