// What the fitting and the composition of a wallpaper share.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "settings/units.h"

namespace vistrel {

// What a change run hands to SetWallPaper besides the picked file and the
// position. Sizes are twips; the flags of the composition are those of the
// settings window's controls, which in a change run hold the loaded settings.
struct WallpaperInputs {
  int32_t screenWidth = 0;   // ScreenArea Width
  int32_t screenHeight = 0;  // ScreenArea Height
  std::string dataFolder;    // ends in a backslash
  bool borda = false;        // background texture wanted
  bool proporcao = false;    // a stretched picture keeps its proportions
  // Read by the composition.
  bool backgroundOn = false;
  std::array<bool, 9> texturesEnabled{};  // [n - 1] for texture n
  bool centreSelected = false;
  bool innerShadow = false;
};

enum class WallpaperOutcome {
  AppliedPlain,      // the picture itself became the wallpaper
  AppliedComposed,   // a screen-sized composition became the wallpaper
  PictureNotLoaded,  // nothing written
  BitmapNotWritten,  // nothing written after the failed bitmap
  PositionUnknown,   // a position other than 1 to 3: nothing written
};

// The loaded picture's outer size in twips: its pixels plus the two-pixel
// border on each side, 15 twips to the pixel.
struct MeasuredSize {
  float height = 0;
  float width = 0;
};

// The picture's place on the screen-sized composition, in twips.
struct ClipBox {
  float Height = 0;
  float Width = 0;
  float Top = 0;
  float Left = 0;
};

}  // namespace vistrel
