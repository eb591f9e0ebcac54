// Bitmaps of colour indices (1, 2, 4 or 8 bits a pixel, uncompressed or
// run-length coded), drawn by this program itself: every index through the
// table padded with black, every pixel that run-length codes skip black, as
// on the black surface where GDI draws them. No decoder's palette or
// run-length handling is involved, so the pixels are the same on every run.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/bmp_layout.h"
#include "platform/picture_header.h"
#include "platform/platform.h"

namespace vistrel {

// The rows of a bitmap of the layout whose file, size bytes long, the source
// holds. Null for a layout of more than 8 bits a pixel or one that the
// format does not allow (top-down run-length codes).
//
// Run-length codes are read twice: once when the reader opens, to note
// where each row's codes start, then band by band as rows are asked for; so
// nothing larger than a band is held. Codes that run past the right edge
// draw nothing there; a delta or an end of line past the top row ends the
// bitmap; codes past what a stream of this size could need are never read.
// Uncompressed rows cut short by the file's end make the picture damaged.
std::unique_ptr<PictureReader> OpenIndexedBmp(std::unique_ptr<ByteSource> source, uint64_t size,
                                              const BmpLayout& layout);

// The most bytes that run-length codes of a bitmap of this size can take:
// four a pixel (a delta for each) and four a row (a delta of a row), and
// the end of bitmap.
inline uint64_t RleBytesAtMost(int width, int height) {
  return 4 * (uint64_t(width) + 1) * uint64_t(height) + 2;
}

}  // namespace vistrel
