/*
 * Snaps rectangles given in floats to whole pixels.
 */
#include "wallpaper/geometry.h"

#include <algorithm>
#include <cmath>

namespace vistrel {

namespace {

int SnapEdge(double v) {
  constexpr double kLimit = 1 << 30;
  // Halves round up, and clamping to 2^30 keeps the conversion to int in range.
  return int(std::clamp(std::floor(v + 0.5), -kLimit, kLimit));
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
  // A negative width gives an empty rectangle; left 0.5 with width 3 snaps to 1 .. 4.
  r.right = std::max(r.left, SnapEdge(double(left) + double(width)));
  r.bottom = std::max(r.top, SnapEdge(double(top) + double(height)));
  return r;
}

}  // namespace vistrel
