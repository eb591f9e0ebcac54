// Places and sizes are twips, the window's unit; one pixel is always 15 of them.
#pragma once

namespace vistrel {

inline constexpr int kTwipsPerPixel = 15;

}  // namespace vistrel
