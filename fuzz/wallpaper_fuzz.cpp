// Fitting and composing on arbitrary picture sizes (1 to 65535 a side, at
// most 50 million pixels, as the decoder lets through) and screen sizes (1 x 1
// to 7680 x 4320), through the change run's own entry point: the wallpaper is
// the screen's size exactly when the fitting table says it is composed, the
// picture lands in its box and nothing is drawn outside it, and the desktop
// values are those of the table.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/unit/fake_platform.h"
#include "wallpaper/fitting.h"
#include "wallpaper/random.h"

namespace {

using vistrel::Image;
using vistrel::WallpaperInputs;
using vistrel::WallpaperOutcome;
using vistrel::testing::FakePlatform;

constexpr long long kMaxPixels = 50'000'000;  // the decoder's bound
const uint32_t kPictureColour = vistrel::MakePixel(250, 5, 130);
const std::string kPicture = "D:\\Fotos\\foto.jpg";
const std::string kDataFolder = "C:\\Users\\ana\\Documents\\";

void Require(bool ok) {
  if (!ok) std::abort();
}

// Every picture is one plain colour: where it lands shows in the result.
class PicturePlatform : public FakePlatform {
 public:
  int width = 1, height = 1;
  bool LoadPicture(const std::string& path, Image& out) override {
    if (path != kPicture) return false;
    out = Image(width, height, kPictureColour);
    return true;
  }
};

struct Box {
  double left, top, width, height;  // twips
};

struct Expected {
  bool composed = false;
  const char* tile = "0";
  const char* style = "2";
  Box box{};
};

// The fitting table, worked out again from the measured size.
Expected Fit(int pw, int ph, int sw, int sh, int16_t position, bool borda, bool proporcao) {
  const float H = float((double(ph) + 4) * 15), W = float((double(pw) + 4) * 15);
  const double SH = sh, SW = sw;
  const bool large = double(H) * 1.1 >= SH && double(W) * 1.1 >= SW;
  const double rH = SH / double(H), rW = SW / double(W);
  const bool taller = rH * 1.1 < rW, wider = !taller && rW * 1.1 < rH;
  Expected e;
  if (position == 1) {
    if (!borda) {
      e.style = "1";
    } else if (!large || taller || wider) {
      e.composed = true;
      float top = float(SH / 2 - double(H) / 2);
      const float left = float(SW / 2 - double(W) / 2);
      if (top > 0) top = float(SH / 2 - double(H) * 1.05 / 2);
      e.box = {left, top, W, H};
    }
  } else if (position == 2) {
    e.tile = "1";
  } else if (proporcao && taller) {
    e.composed = true;
    const float width = float(SH / double(H) * double(W));
    e.box = {float(SW / 2 - double(width) / 2), 0, width, float(SH)};
  } else if (proporcao && wider) {
    e.composed = true;
    const float height = float(SW / double(W) * double(H));
    e.box = {0, float(SH / 2 - double(height) / 2), float(SW), height};
  }
  return e;
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

// The composed bitmap: a plain background everywhere but the picture's box
// (give or take the pixel that rounding may move an edge by), the picture's
// colour inside it, darkened only by the shadow. A loop over every pixel: no
// coverage feedback here, which would slow it many times over.
__attribute__((no_sanitize("coverage"))) void CheckComposed(const std::vector<uint8_t>& bmp, int w,
                                                            int h, const Box& box,
                                                            const WallpaperInputs& in) {
  const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &bmp[54 + stride * size_t(h - 1 - y) + size_t(x) * 3];
    return vistrel::MakePixel(p[2], p[1], p[0]);
  };
  const double x0 = box.left / 15, y0 = box.top / 15;
  const double x1 = (box.left + box.width) / 15, y1 = (box.top + box.height) / 15;
  auto inside = [&](int x, int y, double margin) {
    return x + 1 > x0 - margin && x < x1 + margin && y + 1 > y0 - margin && y < y1 + margin;
  };
  bool haveBackground = false;
  uint32_t background = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = pixel(x, y);
      if (!inside(x, y, 1)) {
        if (!haveBackground) {
          background = p;
          haveBackground = true;
        }
        Require(p == background);
      } else if (inside(x, y, -1)) {
        if (in.innerShadow && in.centreSelected) {
          Require(vistrel::PixelRed(p) <= 250 && vistrel::PixelGreen(p) <= 5 &&
                  vistrel::PixelBlue(p) <= 130);
        } else {
          Require(p == kPictureColour);
        }
      }
    }
  }
  if (!haveBackground || background == 0) return;
  // A background other than black is one of the enabled textures.
  bool known = false;
  for (int n = 1; n <= 9; ++n) {
    known |= in.backgroundOn && in.texturesEnabled[size_t(n - 1)] &&
             background == FakePlatform::TextureColour(n);
  }
  Require(known);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // Each side over its whole range, with small sizes as likely as large
  // ones: most runs stay cheap, so the fuzzer tries many more.
  auto side = [&in](int most) {
    const int n = in.ConsumeIntegralInRange(1, most);
    return std::max(1, n >> in.ConsumeIntegralInRange(0, 15));
  };
  PicturePlatform platform;
  platform.width = side(65535);
  platform.height = side(65535);
  if (static_cast<long long>(platform.width) * platform.height > kMaxPixels) {
    platform.height = int(kMaxPixels / platform.width);
  }
  const int screenW = side(7680);
  const int screenH = side(4320);
  const int16_t position = in.ConsumeIntegralInRange<int16_t>(0, 4);
  // As a change run fills them: the composition's flags are the loaded settings.
  WallpaperInputs inputs;
  inputs.screenWidth = screenW * 15;
  inputs.screenHeight = screenH * 15;
  inputs.dataFolder = kDataFolder;
  inputs.borda = in.ConsumeBool();
  inputs.proporcao = in.ConsumeBool();
  inputs.backgroundOn = inputs.borda;
  inputs.centreSelected = position == 1;
  inputs.innerShadow = in.ConsumeBool();
  for (bool& t : inputs.texturesEnabled) t = in.ConsumeBool();
  vistrel::SeededRandom random(in.ConsumeFloatingPoint<float>());

  const WallpaperOutcome outcome =
      vistrel::SetWallPaper(platform, random, inputs, kPicture, position);
  if (position < 1 || position > 3) {
    Require(outcome == WallpaperOutcome::PositionUnknown && platform.log.empty());
    return 0;
  }
  const Expected e = Fit(platform.width, platform.height, inputs.screenWidth, inputs.screenHeight,
                         position, inputs.borda, inputs.proporcao);
  Require(outcome ==
          (e.composed ? WallpaperOutcome::AppliedComposed : WallpaperOutcome::AppliedPlain));
  const std::string path = kDataFolder + "VL_temp.bmp";
  const std::vector<std::string> applied = {
      "file " + path, std::string("reg HKCU\\Control Panel\\Desktop\\TileWallPaper=") + e.tile,
      std::string("reg HKCU\\Control Panel\\Desktop\\WallPaperStyle=") + e.style,
      "wallpaper " + path};
  Require(platform.log == applied);

  const std::vector<uint8_t>& bmp = platform.files[path];
  Require(bmp.size() >= 54 && bmp[0] == 'B' && bmp[1] == 'M');
  const int w = int(Get32(bmp, 18)), h = int(Get32(bmp, 22));
  const int wantW = e.composed ? screenW : platform.width;
  const int wantH = e.composed ? screenH : platform.height;
  Require(w == wantW && h == wantH);
  Require(bmp.size() == 54 + ((size_t(w) * 3 + 3) & ~size_t(3)) * size_t(h));
  if (e.composed) CheckComposed(bmp, w, h, e.box, inputs);
  return 0;
}
