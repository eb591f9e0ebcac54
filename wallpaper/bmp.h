// The Windows bitmap file of a wallpaper: 24 bits per pixel, rows bottom-up,
// each row padded to a multiple of four bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image.h"
#include "wallpaper/geometry.h"

namespace vistrel {

// The same file in pieces, for an image made band by band: its size (0 when
// the image is empty or too large), its headers, and where a band's rows go.
uint64_t BmpFileSize(int width, int height);
std::vector<uint8_t> BmpHeaders(int width, int height);
// The band's rows as the file holds them (the band's last row first), and
// their place in the file of an image height rows high.
uint64_t BmpBandOffset(int width, int height, const Band& band);
void BmpBandRows(const Band& band, std::vector<uint8_t>& out);

}  // namespace vistrel
