// The size that a BMP, JPEG or GIF states in its header, read without
// decoding a pixel, so that an oversized picture is refused before it takes
// the memory.
#pragma once

#include "platform/windows_win32.h"

#include <objidl.h>

namespace vistrel {

struct PictureSize {
  long long width = 0;
  long long height = 0;
};

// False when the stream is none of the three formats or ends before the size.
// For a GIF the larger of the screen and the first frame in each direction.
bool ReadPictureSize(IStream* stream, PictureSize& size);

}  // namespace vistrel
