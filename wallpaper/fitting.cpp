/*
 * Turns a picture's pixel size into a measured size that includes a border, compares it with the
 * screen by size and shape, and chooses how SetWallPaper applies it. The picture is either written
 * plainly, band by band, through BitmapFileWriter and then named in two desktop values, or handed
 * to the composition with a fitted or empty box. A BitmapFileWriter must be started, fed its bands
 * in order, and committed before ApplyDesktopValues points the desktop at the file.
 */
#include "wallpaper/fitting.h"

#include "wallpaper/bmp.h"
#include "wallpaper/compose.h"

#include <algorithm>

namespace vistrel {

namespace {

// Two ratios within this factor of each other count as equal, so a picture reaching about 90.9 %
// of the screen already counts as large.
constexpr double kShapeTolerance = 1.1;
constexpr int kBorderPixels = 4;  // two on each side

}  // namespace

MeasuredSize MeasurePicture(const Image& picture) { return MeasurePicture(picture.width, picture.height); }

MeasuredSize MeasurePicture(int width, int height) {
  MeasuredSize m;
  m.height = float((double(height) + kBorderPixels) * kTwipsPerPixel);
  m.width = float((double(width) + kBorderPixels) * kTwipsPerPixel);
  return m;
}

bool IsLargePicture(const MeasuredSize& m, int32_t screenWidth, int32_t screenHeight) {
  return double(m.height) * kShapeTolerance >= double(screenHeight) &&
         double(m.width) * kShapeTolerance >= double(screenWidth);
}

PictureShape ComparePictureShape(const MeasuredSize& m, int32_t screenWidth, int32_t screenHeight) {
  const double rH = double(screenHeight) / double(m.height);
  const double rW = double(screenWidth) / double(m.width);
  // On a 1000 by 1000 screen, a measure 2000 high and 1000 wide gives rH 0.5 and rW 1; since 0.55
  // < 1, the result is Taller and the picture is fitted to the height.
  if (rH * kShapeTolerance < rW) return PictureShape::Taller;
  if (rW * kShapeTolerance < rH) return PictureShape::Wider;
  return PictureShape::ScreenShape;
}

ClipBox FitToHeight(const MeasuredSize& m, int32_t screenWidth, int32_t screenHeight) {
  ClipBox box;
  box.Height = float(screenHeight);
  // Keeps the picture's proportions: on a 1600 by 900 screen, a measure 1800 high and 1200 wide
  // gives a width of 600 and a Left of 800 - 300 = 500.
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

BitmapFileWriter::BitmapFileWriter(Platform& platform, const std::string& dataFolder, int width, int height)
    : width_(width), height_(height) {
  const uint64_t size = BmpFileSize(width, height);
  // A size of 0 leaves file_ empty, so started() is false and every Put and Commit fails.
  if (size == 0) return;
  file_ = platform.BeginReplaceFile(dataFolder + kWallpaperFileName, size);
  const std::vector<uint8_t> headers = BmpHeaders(width, height);
  // If the header write fails, the file is dropped, so no band is ever written into a file whose
  // headers are missing.
  if (file_ && !file_->Write(0, headers.data(), headers.size())) file_.reset();
}

bool BitmapFileWriter::Put(const Band& band) {
  if (!file_ || band.width != width_ || band.top < 0 || band.rows <= 0 || band.top + band.rows > height_)
    return false;
  BmpBandRows(band, rows_);
  return file_->Write(BmpBandOffset(width_, height_, band), rows_.data(), rows_.size());
}

bool BitmapFileWriter::Commit() { return file_ && file_->Commit(); }

void ApplyDesktopValues(Platform& platform, const std::string& dataFolder, const std::string& tileText,
                        const std::string& styleText) {
  platform.SetRegString(RegRoot::CurrentUser, kDesktopKey, "TileWallPaper", tileText);
  platform.SetRegString(RegRoot::CurrentUser, kDesktopKey, "WallPaperStyle", styleText);
  platform.SetDesktopWallpaper(dataFolder + kWallpaperFileName);
}

namespace {

// The picture itself as the wallpaper bitmap, read and written band by band.
bool ApplyPicture(Platform& platform, const std::string& dataFolder, PictureReader& picture,
                  const std::string& tileText, const std::string& styleText, bool& unreadable) {
  const int w = picture.Width(), h = picture.Height();
  BitmapFileWriter bitmap(platform, dataFolder, w, h);
  if (!bitmap.started()) return false;
  constexpr int kBandRows = 128;
  // One band-sized buffer is reused for every band; a 300-row picture goes through as 128, 128 and
  // 44 rows, and the last band fills only its leading rows.
  std::vector<uint32_t> pixels(size_t(w) * size_t(std::min(kBandRows, h)));
  for (int y = 0; y < h; y += kBandRows) {
    const Band band{pixels.data(), w, y, std::min(kBandRows, h - y)};
    if (!picture.ReadRows(y, band.rows, pixels.data())) {
      // Set only when a read fails, so the caller can tell an unreadable picture apart from a
      // bitmap that could not be written.
      unreadable = true;
      return false;
    }
    if (!bitmap.Put(band)) return false;
  }
  // The desktop values are set only once the committed bitmap is in place.
  if (!bitmap.Commit()) return false;
  ApplyDesktopValues(platform, dataFolder, tileText, styleText);
  return true;
}

}  // namespace

WallpaperOutcome SetWallPaper(Platform& platform, RandomGenerator& random,
                              const WallpaperInputs& inputs, const std::string& sArquivo,
                              int16_t wTipo) {
  // Positions are 1 for centre, 2 for tile and 3 for stretch; the two texts given to plain become
  // TileWallPaper and WallPaperStyle.
  if (wTipo < 1 || wTipo > 3) return WallpaperOutcome::PositionUnknown;
  // Read in bands as it is drawn: a large photograph is never held whole.
  const std::unique_ptr<PictureReader> reader = platform.OpenPicture(sArquivo);
  if (!reader || reader->Width() <= 0 || reader->Height() <= 0) return WallpaperOutcome::PictureNotLoaded;
  PictureReader& picture = *reader;
  const MeasuredSize m = MeasurePicture(picture.Width(), picture.Height());
  const int32_t sw = inputs.screenWidth, sh = inputs.screenHeight;

  auto plain = [&](const char* tile, const char* style) {
    bool unreadable = false;
    if (ApplyPicture(platform, inputs.dataFolder, picture, tile, style, unreadable))
      return WallpaperOutcome::AppliedPlain;
    return unreadable ? WallpaperOutcome::PictureNotLoaded : WallpaperOutcome::BitmapNotWritten;
  };

  switch (wTipo) {
    case 1:
      if (!inputs.borda) return plain("0", "1");
      // A bordered centre of a large picture that already has the screen's shape is applied as a
      // plain stretch instead of being composed.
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
      // Near the screen's shape, stretching distorts the picture by at most the factor 1.1, so the
      // plain stretch is used.
      return plain("0", "2");
  }
}

}  // namespace vistrel
