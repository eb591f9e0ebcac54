#include "wallpaper/fitting.h"

#include "wallpaper/bmp.h"
#include "wallpaper/compose.h"

namespace vistrel {

namespace {

constexpr double kShapeTolerance = 1.1;
constexpr int kBorderPixels = 4;  // two on each side

}  // namespace

MeasuredSize MeasurePicture(const Image& picture) {
  MeasuredSize m;
  m.height = float((double(picture.height) + kBorderPixels) * kTwipsPerPixel);
  m.width = float((double(picture.width) + kBorderPixels) * kTwipsPerPixel);
  return m;
}

bool IsLargePicture(const MeasuredSize& m, int32_t screenWidth, int32_t screenHeight) {
  return double(m.height) * kShapeTolerance >= double(screenHeight) &&
         double(m.width) * kShapeTolerance >= double(screenWidth);
}

PictureShape ComparePictureShape(const MeasuredSize& m, int32_t screenWidth, int32_t screenHeight) {
  const double rH = double(screenHeight) / double(m.height);
  const double rW = double(screenWidth) / double(m.width);
  if (rH * kShapeTolerance < rW) return PictureShape::Taller;
  if (rW * kShapeTolerance < rH) return PictureShape::Wider;
  return PictureShape::ScreenShape;
}

ClipBox FitToHeight(const MeasuredSize& m, int32_t screenWidth, int32_t screenHeight) {
  ClipBox box;
  box.Height = float(screenHeight);
  box.Width = float(double(screenHeight) / double(m.height) * double(m.width));
  box.Top = 0;
  box.Left = float(double(screenWidth) / 2 - double(box.Width) / 2);
  return box;
}

ClipBox FitToWidth(const MeasuredSize& m, int32_t screenWidth, int32_t screenHeight) {
  ClipBox box;
  box.Height = float(double(screenWidth) / double(m.width) * double(m.height));
  box.Left = 0;
  box.Width = float(screenWidth);
  box.Top = float(double(screenHeight) / 2 - double(box.Height) / 2);
  return box;
}

bool ApplyWallpaper(Platform& platform, const std::string& dataFolder, const Image& image,
                    const std::string& tileText, const std::string& styleText) {
  const std::vector<uint8_t> bytes = EncodeBmp(image);
  if (bytes.empty()) return false;
  const std::string path = dataFolder + kWallpaperFileName;
  // Pointing the desktop at a file that was not written would show the old
  // picture or none: stop here instead.
  if (!platform.ReplaceFile(path, bytes)) return false;
  platform.SetRegString(RegRoot::CurrentUser, kDesktopKey, "TileWallPaper", tileText);
  platform.SetRegString(RegRoot::CurrentUser, kDesktopKey, "WallPaperStyle", styleText);
  platform.SetDesktopWallpaper(path);
  return true;
}

WallpaperOutcome SetWallPaper(Platform& platform, RandomGenerator& random,
                              const WallpaperInputs& inputs, const std::string& sArquivo,
                              int16_t wTipo) {
  if (wTipo < 1 || wTipo > 3) return WallpaperOutcome::PositionUnknown;
  Image picture;
  if (!platform.LoadPicture(sArquivo, picture) || picture.empty() ||
      picture.pixels.size() != size_t(picture.width) * size_t(picture.height)) {
    return WallpaperOutcome::PictureNotLoaded;
  }
  const MeasuredSize m = MeasurePicture(picture);
  const int32_t sw = inputs.screenWidth, sh = inputs.screenHeight;

  auto plain = [&](const char* tile, const char* style) {
    return ApplyWallpaper(platform, inputs.dataFolder, picture, tile, style)
               ? WallpaperOutcome::AppliedPlain
               : WallpaperOutcome::BitmapNotWritten;
  };

  switch (wTipo) {
    case 1:
      if (!inputs.borda) return plain("0", "1");
      if (IsLargePicture(m, sw, sh) && ComparePictureShape(m, sw, sh) == PictureShape::ScreenShape) {
        return plain("0", "2");
      }
      // The composition places a centred picture itself.
      return SetWallPapperComBorda(platform, random, inputs, picture, m, ClipBox{});
    case 2:
      return plain("1", "2");
    default:  // 3
      if (!inputs.proporcao) return plain("0", "2");
      switch (ComparePictureShape(m, sw, sh)) {
        case PictureShape::Taller:
          return SetWallPapperComBorda(platform, random, inputs, picture, m, FitToHeight(m, sw, sh));
        case PictureShape::Wider:
          return SetWallPapperComBorda(platform, random, inputs, picture, m, FitToWidth(m, sw, sh));
        case PictureShape::ScreenShape:
          break;
      }
      return plain("0", "2");
  }
}

}  // namespace vistrel
