// Fitting the picked picture to the screen by position and applying it as
// the desktop wallpaper.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/platform.h"
#include "wallpaper/random.h"
#include "wallpaper/resample.h"
#include "wallpaper/wallpaper_types.h"

namespace vistrel {

inline constexpr char kWallpaperFileName[] = "VL_temp.bmp";
inline constexpr char kDesktopKey[] = "Control Panel\\Desktop";

MeasuredSize MeasurePicture(const Image& picture);
MeasuredSize MeasurePicture(int width, int height);

// At least about 90.9 % of the screen in both directions, larger included.
bool IsLargePicture(const MeasuredSize& m, int32_t screenWidth, int32_t screenHeight);

enum class PictureShape {
  ScreenShape,  // stretching distorts it by at most the factor 1.1
  Taller,       // fit to the screen's height
  Wider,        // fit to the screen's width
};
PictureShape ComparePictureShape(const MeasuredSize& m, int32_t screenWidth, int32_t screenHeight);

// The picture filling the screen's height, centred across; or its width, centred down.
ClipBox FitToHeight(const MeasuredSize& m, int32_t screenWidth, int32_t screenHeight);
ClipBox FitToWidth(const MeasuredSize& m, int32_t screenWidth, int32_t screenHeight);

// The wallpaper bitmap of a width x height image, written band by band as
// the bands are made, beside the old one; Commit puts it in place.
class BitmapFileWriter {
 public:
  BitmapFileWriter(Platform& platform, const std::string& dataFolder, int width, int height);
  bool started() const { return file_ != nullptr; }
  bool Put(const Band& band);
  bool Commit();

 private:
  std::unique_ptr<FileWriter> file_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rows_;
};

// The two desktop values, then the desktop pointed at the bitmap.
void ApplyDesktopValues(Platform& platform, const std::string& dataFolder, const std::string& tileText,
                        const std::string& styleText);

// Loads the picked picture and makes it the wallpaper as the position
// (1 centre, 2 tile, 3 stretch) and the options ask, plainly or composed.
WallpaperOutcome SetWallPaper(Platform& platform, RandomGenerator& random,
                              const WallpaperInputs& inputs, const std::string& sArquivo,
                              int16_t wTipo);

}  // namespace vistrel
