// The Windows bitmap file of a wallpaper: 24 bits per pixel, rows bottom-up,
// each row padded to a multiple of four bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace vistrel {

// The whole file; empty when the image is empty or too large for the format.
std::vector<uint8_t> EncodeBmp(const Image& image);

// Reads an uncompressed 24- or 32-bit bitmap file, bottom-up or top-down.
// False, with out untouched, for anything else or a damaged file.
bool DecodeBmp(const std::vector<uint8_t>& bytes, Image& out);

}  // namespace vistrel
