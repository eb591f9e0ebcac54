// Whole-image forms of the program's banded work, for the tests, the fuzz
// targets and the benchmarks: the program itself never holds a screen or a
// picture whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/platform.h"
#include "wallpaper/compose.h"
#include "wallpaper/random.h"
#include "wallpaper/shadow.h"
#include "wallpaper/wallpaper_types.h"

namespace vistrel {

// The whole bitmap file; empty when the image is empty or too large for the format.
std::vector<uint8_t> EncodeBmp(const Image& image);
// Reads an uncompressed 24- or 32-bit bitmap file, bottom-up or top-down.
// False, with out untouched, for anything else or a damaged file.
bool DecodeBmp(const std::vector<uint8_t>& bytes, Image& out);

// Shades the whole image.
void SombraInterna(Image& surface, int32_t depth, int32_t colour);
// Shades the view's rings in place, as if the view were a surface of its own.
void SombraInterna(Image& image, const SurfaceView& view, int32_t depth, int32_t colour);

// The screen-sized composition whole. Empty when the screen size gives no image.
Image ComposeWallpaper(Platform& platform, RandomGenerator& random, const WallpaperInputs& inputs,
                       const Image& picture, const MeasuredSize& measured, const ClipBox& clipBox);
// Composes a picture held whole and applies the result.
WallpaperOutcome SetWallPapperComBorda(Platform& platform, RandomGenerator& random,
                                       const WallpaperInputs& inputs, const Image& picture,
                                       const MeasuredSize& measured, const ClipBox& clipBox);

// A picture through the seam, read whole; false when it does not open or read.
bool LoadWholePicture(Platform& platform, const std::string& path, Image& out);
// A whole file through the seam's replacement writer.
bool ReplaceWholeFile(Platform& platform, const std::string& path, const std::vector<uint8_t>& bytes);

// A writer for fakes: the pieces gathered in memory, handed to commit whole.
std::unique_ptr<FileWriter> GatheringWriter(uint64_t size,
                                            std::function<bool(const std::vector<uint8_t>&)> commit);

}  // namespace vistrel
