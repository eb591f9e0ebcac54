// The wallpaper's pixels against a reference of this file's own, on
// pictures and textures whose every pixel differs from its neighbours.
//
// Two kinds of run, chosen by the first byte:
// - a change run through SetWallPaper: pictures of 1 to 65535 pixels a side
//   (a million at most), screens of 1 x 1 to 7680 x 4320 (half a million at
//   most), every position and option. The road taken and the picture's box
//   are checked against the fitting's properties (a box inside the screen
//   that keeps the picture's shape, or the measured size centred and
//   raised), and the bitmap pixel by pixel: the picture itself on a plain
//   road, else the texture stretched over the screen, the picture stretched
//   into its box and the inner shadow on it;
// - a picture drawn stretched into any rectangle of a small image, in bands of
//   any heights, part of it left out, with a shadow of any depth over any
//   part of the image, compared with the same made whole.
// Both on any number of threads and with any share of work per thread.
//
// The reference works in real numbers, pixel by pixel, straight from the
// rules: area average when shrinking, bilinear between pixel centres when
// enlarging, the shadow's rings visited in the order of its two passes. The
// drawing under test works in whole numbers (weights of 1/4096, the rows
// summed down to 1/256 of a level), so each pixel may differ from the exact
// value by the rounding plus what those steps can lose on the pixels read; a
// pixel from the wrong row or column of a picture whose neighbours all differ,
// or a shadow left out, is far outside that.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tests/unit/fake_platform.h"
#include "wallpaper/compose.h"
#include "wallpaper/fitting.h"
#include "wallpaper/geometry.h"
#include "wallpaper/parallel.h"
#include "wallpaper/resample.h"
#include "wallpaper/shadow.h"

namespace {

using vistrel::Image;
using vistrel::WallpaperInputs;
using vistrel::WallpaperOutcome;
using vistrel::fuzz::Input;
using vistrel::fuzz::Require;

// The reference's own loops: coverage feedback from them would tell the
// fuzzer nothing about the program and slow every run.
#define REFERENCE __attribute__((no_sanitize("coverage")))

// Each side over its whole range, but at most a million pixels a picture
// and half a million a screen: a run stays quick enough for the fuzzer to
// try many.
constexpr int64_t kMaxPicturePixels = int64_t(1) << 20;
constexpr int64_t kMaxScreenPixels = int64_t(1) << 19;
constexpr int kShadowDepth = 20;
const std::string kPicture = "D:\\Fotos\\foto.jpg";
const std::string kDataFolder = "C:\\Users\\ana\\Documents\\";

// A picture whose every pixel has a colour of its own: the pixel's index,
// offset by the seed, through a one-to-one mix of 24-bit numbers, so that
// neighbours differ in every channel by chance alone.
struct Pattern {
  uint32_t seed = 0;
  int width = 0, height = 0;
  REFERENCE uint32_t At(int x, int y) const {
    uint32_t v = (uint32_t(uint64_t(y) * uint64_t(width) + uint64_t(x)) + seed) & 0xFFFFFF;
    v = (v * 0x9E3779u) & 0xFFFFFF;  // odd: a permutation
    v ^= v >> 11;
    v = (v * 0x2C1B3Du) & 0xFFFFFF;
    v ^= v >> 13;
    return v;
  }
  REFERENCE Image Whole() const {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image.at(x, y) = At(x, y);
    return image;
  }
};

// The pattern handed over in bands; rows must be asked for in rising order,
// none twice, none beyond the picture.
class PatternReader : public vistrel::PictureReader {
 public:
  explicit PatternReader(Pattern p) : p_(p) {}
  int Width() const override { return p_.width; }
  int Height() const override { return p_.height; }
  REFERENCE bool ReadRows(int first, int count, uint32_t* dest) override {
    Require(first >= next_ && count >= 0 && first <= p_.height - count);
    for (int y = first; y < first + count; ++y)
      for (int x = 0; x < p_.width; ++x) *dest++ = p_.At(x, y);
    next_ = first + count;
    return true;
  }

 private:
  Pattern p_;
  int next_ = 0;
};

// ---------------------------------------------------------------------------
// The reference.

// A channel's exact value and how far from it the drawing may land.
struct Level {
  double value = 0;
  double slack = 0;
};
using Colour = std::array<Level, 3>;  // red, green, blue

Colour Exactly(uint32_t pixel) {
  return {Level{double(vistrel::PixelRed(pixel)), 0}, Level{double(vistrel::PixelGreen(pixel)), 0},
          Level{double(vistrel::PixelBlue(pixel)), 0}};
}

int Channel(uint32_t pixel, int c) {
  return c == 0   ? vistrel::PixelRed(pixel)
         : c == 1 ? vistrel::PixelGreen(pixel)
                  : vistrel::PixelBlue(pixel);
}

bool Matches(uint32_t pixel, const Colour& want) {
  for (int c = 0; c < 3; ++c) {
    if (std::fabs(Channel(pixel, c) - want[size_t(c)].value) > want[size_t(c)].slack + 1e-9)
      return false;
  }
  return true;
}

struct Tap {
  int index;
  double weight;
};

// The source pixels that target pixel j of an axis reads, with their shares:
// the span of the source it covers when the axis shrinks, the two nearest
// source pixel centres when it grows (the edge pixels held beyond the edges).
REFERENCE std::vector<Tap> Taps(int source, int target, int j) {
  std::vector<Tap> taps;
  const double S = source, D = target;
  if (target < source) {
    const double a = j * S / D, b = (j + 1) * S / D;
    for (int k = int(std::floor(a)); k < b && k < source; ++k) {
      taps.push_back({k, (std::min(b, k + 1.0) - std::max(a, double(k))) / (b - a)});
    }
  } else {
    const double c = std::clamp((j + 0.5) * S / D - 0.5, 0.0, S - 1);
    const int k = int(c);
    taps.push_back({k, 1 - (c - k)});
    if (k + 1 < source) taps.push_back({k + 1, c - k});
  }
  return taps;
}

// A picture stretched to a target size, one target pixel at a time; only
// the pixels of visible are asked for.
class Stretched {
 public:
  Stretched(const Pattern& p, int targetWidth, int targetHeight, const vistrel::PixelRect& visible)
      : p_(p),
        width_(targetWidth),
        height_(targetHeight),
        visible_(visible),
        across_(size_t(std::max(visible.width(), 0))),
        down_(size_t(std::max(visible.height(), 0))) {}

  // False when working the pixel out would take too long here.
  REFERENCE bool At(int x, int y, Colour& out) {
    Require(x >= visible_.left && x < visible_.right && y >= visible_.top && y < visible_.bottom);
    std::vector<Tap>& tx = across_[size_t(x - visible_.left)];
    if (tx.empty()) tx = Taps(p_.width, width_, x);
    std::vector<Tap>& ty = down_[size_t(y - visible_.top)];
    if (ty.empty()) ty = Taps(p_.height, height_, y);
    if (tx.size() * ty.size() > 4096) return false;
    // Down first, then across. A weight rounded to 1/4096 is off by up to
    // 1/8192 of its running sum, which costs at most that much of the
    // differences between the neighbours read; each column is then rounded
    // to 1/256 (an error the weights across carry on), and the pixel to a
    // whole level.
    std::array<double, 3> downLoss{}, acrossLoss{}, sum{}, previous{};
    for (size_t i = 0; i < tx.size(); ++i) {
      std::array<double, 3> column{}, loss{};
      uint32_t above = 0;
      for (size_t k = 0; k < ty.size(); ++k) {
        const uint32_t pixel = p_.At(tx[i].index, ty[k].index);
        for (int c = 0; c < 3; ++c) {
          column[size_t(c)] += ty[k].weight * Channel(pixel, c);
          if (k > 0) loss[size_t(c)] += std::abs(Channel(pixel, c) - Channel(above, c));
        }
        above = pixel;
      }
      for (int c = 0; c < 3; ++c) {
        downLoss[size_t(c)] = std::max(downLoss[size_t(c)], loss[size_t(c)]);
        if (i > 0) acrossLoss[size_t(c)] += std::fabs(column[size_t(c)] - previous[size_t(c)]);
        sum[size_t(c)] += tx[i].weight * column[size_t(c)];
      }
      previous = column;
    }
    for (int c = 0; c < 3; ++c) {
      const double column = downLoss[size_t(c)] / 8192 + 1.0 / 512;
      const double across = (acrossLoss[size_t(c)] + 2 * double(tx.size()) * column) / 8192;
      out[size_t(c)] = Level{sum[size_t(c)], 0.5 + column + across};
    }
    return true;
  }

 private:
  Pattern p_;
  int width_, height_;
  vistrel::PixelRect visible_;
  std::vector<std::vector<Tap>> across_, down_;  // by visible column and row
};

// The whole pixels that a drawing into (left, top, width, height) covers:
// each edge to the nearest pixel boundary, a half up.
vistrel::PixelRect Snapped(float left, float top, float width, float height) {
  auto edge = [](double v) { return int(std::floor(v + 0.5)); };
  vistrel::PixelRect r;
  r.left = edge(left);
  r.top = edge(top);
  r.right = std::max(r.left, edge(double(left) + double(width)));
  r.bottom = std::max(r.top, edge(double(top) + double(height)));
  return r;
}

bool Inside(const vistrel::PixelRect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The part of r on a width x height image, in r's own coordinates.
vistrel::PixelRect Visible(const vistrel::PixelRect& r, int width, int height) {
  return vistrel::PixelRect{std::max(0, -r.left), std::max(0, -r.top),
                            std::min(r.width(), width - r.left),
                            std::min(r.height(), height - r.top)};
}

// The inner shadow on one pixel of a width x height surface: the visits of
// its column pass (columns k and width - 1 - k over the rows k to
// height - 1 - k), then of its row pass (rows k and height - 1 - k over the
// columns k + 1 to width - 2 - k), for k from 0 to depth, each pulling the
// pixel toward the colour by its ring's weight. The weights fall from 1 by
// 1 / depth a ring, each step rounded as it is taken.
REFERENCE void Shade(Colour& pixel, int64_t x, int64_t y, int64_t width, int64_t height, int depth,
                     uint32_t colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  if (std::min(std::min(x, width - 1 - x), std::min(y, height - 1 - y)) > depth) return;
  const int target[3] = {int(colour & 255), int((colour >> 8) & 255), int((colour >> 16) & 255)};
  for (int pass = 0; pass < 2; ++pass) {
    // Where the pixel lies along the pass's lines and across them.
    const int64_t along = pass == 0 ? x : y, alongSize = pass == 0 ? width : height;
    const int64_t across = pass == 0 ? y : x, acrossSize = pass == 0 ? height : width;
    const int64_t inset = pass;  // the row pass stops short of the columns
    double f = 1.0;
    for (int64_t k = 0; k <= depth; ++k, f -= 1.0 / depth) {
      if (across < k + inset || across > acrossSize - 1 - k - inset) continue;
      // Visited once as line k, and once more as line alongSize - 1 - k.
      const int visits = (along == k) + (along == alongSize - 1 - k);
      for (int v = 0; v < visits; ++v) {
        for (int c = 0; c < 3; ++c) {
          Level& l = pixel[size_t(c)];
          // A weight within rounding of 0 leaves a whole level as it was.
          if (std::fabs(f) > 1e-9) l.slack = 0.5 + std::fabs(1 - f) * l.slack;
          l.value = l.value - l.value * f + target[c] * f;
        }
      }
    }
  }
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

// The rows of a height-row image to compare: all of a small one; of a large
// one those at the top and bottom edges of a box, where the shadow and the
// box's edges lie, and a few more spread down the image.
std::vector<int> RowsToCheck(int height, int width, const vistrel::PixelRect& box) {
  std::vector<int> rows;
  if (int64_t(width) * height <= (1 << 18)) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  for (int d = -1; d <= kShadowDepth + 1; ++d) {
    rows.push_back(box.top + d);
    rows.push_back(box.bottom - 1 - d);
  }
  for (int i = 0; i < 8; ++i) rows.push_back(int(int64_t(height) * i / 8));
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  rows.erase(
      std::remove_if(rows.begin(), rows.end(), [height](int y) { return y < 0 || y >= height; }),
      rows.end());
  return rows;
}

// Every checked pixel of a 24-bit bottom-up bitmap file against want(x, y),
// which may decline a pixel that costs too much to work out.
template <typename Want>
REFERENCE void CheckBitmap(const std::vector<uint8_t>& bmp, int w, int h,
                           const vistrel::PixelRect& box, Want want) {
  const size_t offset = Get32(bmp, 10);
  const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
  Require(offset >= 54 && bmp.size() == offset + stride * size_t(h));
  for (int y : RowsToCheck(h, w, box)) {
    const uint8_t* row = &bmp[offset + stride * size_t(h - 1 - y)];
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + size_t(x) * 3;
      Colour c;
      if (want(x, y, c)) Require(Matches(vistrel::MakePixel(p[2], p[1], p[0]), c));
    }
  }
}

// ---------------------------------------------------------------------------
// The change run.

// Texture n is a pattern of its own, of a size that the input chooses.
class PatternPlatform : public vistrel::testing::FakePlatform {
 public:
  Pattern picture;
  int textureWidth = 1, textureHeight = 1;
  Pattern Texture(int n) const {
    return Pattern{0x51ED27u * uint32_t(n), textureWidth, textureHeight};
  }

  std::unique_ptr<vistrel::PictureReader> OpenPicture(const std::string& path) override {
    if (path != kPicture) return nullptr;
    return std::make_unique<PatternReader>(picture);
  }
  bool LoadTexture(int number, Image& out) override {
    if (number < 1 || number > 9) return false;
    out = Texture(number).Whole();
    return true;
  }
};

// Draws that name texture n + 1 for each n given.
class ListedRandom : public vistrel::RandomGenerator {
 public:
  std::array<int, 30> draws{};
  float Next() override { return next_ < draws.size() ? float((draws[next_++] + 0.5) / 9) : 0.5f; }

 private:
  size_t next_ = 0;
};

// Yes, no, or too close to a boundary to say: either answer is sound there.
enum class Verdict { No, Yes, Either };

Verdict AtLeast(double a, double b) {
  const double margin = 1e-9 * std::max(std::fabs(a), std::fabs(b));
  return a > b + margin ? Verdict::Yes : a < b - margin ? Verdict::No : Verdict::Either;
}

bool Near(double a, double b, double scale) { return std::fabs(a - b) <= 1e-6 * scale + 1e-3; }

void ChangeRun(Input& in) {
  // Each side over its whole range, with small sizes as likely as large
  // ones: most runs stay cheap, so the fuzzer tries many more.
  auto side = [&in](int most) { return std::max(1, in.Int(1, most) >> in.Int(0, 15)); };
  PatternPlatform platform;
  Pattern& picture = platform.picture;
  const int screenW = side(7680);
  const int screenH =
      int(std::min<int64_t>(side(4320), std::max<int64_t>(1, kMaxScreenPixels / screenW)));
  if (in.Bool()) {
    // A picture whose measured size is 1/8 to 4 times the screen's each way,
    // so that the bounds of the fitting's factors come up often.
    auto relative = [&in](int screen) {
      return std::max<int64_t>(1, int64_t(screen) * in.Int(32, 1024) / 256 - 4);
    };
    picture.width = int(std::min<int64_t>(relative(screenW), 65535));
    picture.height = int(std::min<int64_t>(relative(screenH), 65535));
  } else {
    picture.width = side(65535);
    picture.height = side(65535);
  }
  picture.height = int(
      std::min<int64_t>(picture.height, std::max<int64_t>(1, kMaxPicturePixels / picture.width)));
  const int16_t position = int16_t(in.Int(0, 4));
  WallpaperInputs inputs;
  inputs.screenWidth = screenW * 15;
  inputs.screenHeight = screenH * 15;
  inputs.dataFolder = kDataFolder;
  inputs.borda = in.Bool();
  inputs.proporcao = in.Bool();
  inputs.innerShadow = in.Bool();
  // As a change run fills them: the composition's flags are the loaded settings.
  inputs.backgroundOn = inputs.borda;
  inputs.centreSelected = position == 1;
  for (bool& t : inputs.texturesEnabled) t = in.Bool();
  ListedRandom random;
  for (int& d : random.draws) d = in.Int(0, 8);
  platform.textureWidth = in.Int(1, 64);
  platform.textureHeight = in.Int(1, 64);
  picture.seed = uint32_t(in.Int(0, 0xFFFF)) << 8;
  vistrel::SetParallelThreads(in.Int(1, 8));
  vistrel::SetParallelWorkPerPart(int64_t(1) << in.Int(0, 24));

  const WallpaperOutcome outcome =
      vistrel::SetWallPaper(platform, random, inputs, kPicture, position);
  if (position < 1 || position > 3) {
    Require(outcome == WallpaperOutcome::PositionUnknown && platform.log.empty());
    return;
  }

  // The measured size: the picture and a border of two pixels a side, in
  // twips of 15 to the pixel.
  const vistrel::MeasuredSize m{float((picture.height + 4) * 15), float((picture.width + 4) * 15)};
  const double SW = inputs.screenWidth, SH = inputs.screenHeight;
  // Large: at least 1 / 1.1 of the screen both ways. Taller or wider: the
  // stretch to the screen would distort it by more than the factor 1.1.
  const Verdict tall = AtLeast(m.height * 1.1, SH), wide = AtLeast(m.width * 1.1, SW);
  const Verdict large = tall == Verdict::No || wide == Verdict::No     ? Verdict::No
                        : tall == Verdict::Yes && wide == Verdict::Yes ? Verdict::Yes
                                                                       : Verdict::Either;
  const double distortion = (SW / m.width) / (SH / m.height);  // > 1: the picture is the taller
  const Verdict taller = AtLeast(distortion, 1.1), wider = AtLeast(1 / distortion, 1.1);
  const Verdict otherShape = taller == Verdict::Yes || wider == Verdict::Yes ? Verdict::Yes
                             : taller == Verdict::No && wider == Verdict::No ? Verdict::No
                                                                             : Verdict::Either;
  // Plain: the picture itself with these desktop values; or composed.
  struct Road {
    bool composed;
    const char* tile;
    const char* style;
  };
  std::vector<Road> allowed;
  const Road composed{true, "0", "2"}, stretched{false, "0", "2"};
  if (position == 2) {
    allowed = {{false, "1", "2"}};
  } else if (position == 1 && !inputs.borda) {
    allowed = {{false, "0", "1"}};
  } else if (position == 1) {
    const Verdict plain = large == Verdict::No || otherShape == Verdict::Yes   ? Verdict::No
                          : large == Verdict::Yes && otherShape == Verdict::No ? Verdict::Yes
                                                                               : Verdict::Either;
    if (plain != Verdict::No) allowed.push_back(stretched);
    if (plain != Verdict::Yes) allowed.push_back(composed);
  } else if (!inputs.proporcao) {
    allowed = {stretched};
  } else {
    if (otherShape != Verdict::Yes) allowed.push_back(stretched);
    if (otherShape != Verdict::No) allowed.push_back(composed);
  }
  const Road* road = nullptr;
  for (const Road& r : allowed) {
    if (outcome ==
        (r.composed ? WallpaperOutcome::AppliedComposed : WallpaperOutcome::AppliedPlain))
      road = &r;
  }
  Require(road != nullptr);
  const std::string path = kDataFolder + "VL_temp.bmp";
  const std::vector<std::string> applied = {
      "file " + path, std::string("reg HKCU\\Control Panel\\Desktop\\TileWallPaper=") + road->tile,
      std::string("reg HKCU\\Control Panel\\Desktop\\WallPaperStyle=") + road->style,
      "wallpaper " + path};
  Require(platform.log == applied);

  const std::vector<uint8_t>& bmp = platform.files[path];
  Require(bmp.size() >= 54 && bmp[0] == 'B' && bmp[1] == 'M');
  const int w = int(Get32(bmp, 18)), h = int(Get32(bmp, 22));
  if (!road->composed) {
    // The picture itself, pixel for pixel.
    Require(w == picture.width && h == picture.height);
    CheckBitmap(bmp, w, h, vistrel::PixelRect{0, 0, w, h}, [&](int x, int y, Colour& c) REFERENCE {
      c = Exactly(picture.At(x, y));
      return true;
    });
    return;
  }
  Require(w == screenW && h == screenH);

  // The picture's box in twips, by its properties.
  const double scale = std::max({SW, SH, double(m.width), double(m.height)});
  vistrel::ClipBox box;
  if (position == 1) {
    // The measured size, centred; raised by 2.5 % of its height when less tall than the screen.
    box = vistrel::CentredClipBox(inputs.screenWidth, inputs.screenHeight, m);
    Require(box.Width == m.width && box.Height == m.height);
    Require(Near(box.Left + box.Width / 2.0, SW / 2, scale));
    const double centred = (SH - m.height) / 2, raised = centred - 0.025 * m.height;
    Require(Near(box.Top, centred, scale) || Near(box.Top, raised, scale));
    if (!Near(centred, 0, scale)) Require(Near(box.Top, centred > 0 ? raised : centred, scale));
  } else {
    // Fitted to the screen's height or width, the other way centred, its shape kept.
    const bool toHeight = distortion > 1;
    box = toHeight ? vistrel::FitToHeight(m, inputs.screenWidth, inputs.screenHeight)
                   : vistrel::FitToWidth(m, inputs.screenWidth, inputs.screenHeight);
    Require(std::fabs(double(box.Width) / box.Height / (double(m.width) / m.height) - 1) < 1e-6);
    Require(Near(box.Left + box.Width / 2.0, SW / 2, scale) &&
            Near(box.Top + box.Height / 2.0, SH / 2, scale));
    Require(toHeight ? (box.Top == 0 && box.Height == float(SH))
                     : (box.Left == 0 && box.Width == float(SW)));
    Require(box.Left >= 0 && box.Top >= 0 && box.Left + double(box.Width) <= SW * (1 + 1e-7) &&
            box.Top + double(box.Height) <= SH * (1 + 1e-7));
  }

  // The texture of the first draw that names an enabled one, if any.
  int texture = 0;
  for (int d : random.draws) {
    if (inputs.backgroundOn && texture == 0 && inputs.texturesEnabled[size_t(d)]) texture = d + 1;
  }
  const vistrel::PixelRect at =
      Snapped(box.Left / 15.0f, box.Top / 15.0f, box.Width / 15.0f, box.Height / 15.0f);
  const bool shade = inputs.innerShadow && position == 1;
  Stretched drawn(picture, at.width(), at.height(), Visible(at, screenW, screenH));
  Stretched background(platform.Texture(std::max(texture, 1)), screenW, screenH,
                       vistrel::PixelRect{0, 0, screenW, screenH});
  CheckBitmap(bmp, w, h, at, [&](int x, int y, Colour& c) REFERENCE {
    if (Inside(at, x, y)) {
      if (!drawn.At(x - at.left, y - at.top, c)) return false;
      if (shade)
        Shade(c, x - at.left, y - at.top, picture.width + 4, picture.height + 4, kShadowDepth, 0);
      return true;
    }
    if (texture == 0) {
      c = Exactly(0);
      return true;
    }
    return background.At(x, y, c);
  });
}

// ---------------------------------------------------------------------------
// A picture drawn in bands, a shadow on the bands.

void BandedDrawing(Input& in) {
  const int width = in.Int(1, 96), height = in.Int(1, 96);
  const Pattern picture{uint32_t(in.Int(0, 0xFFFF)) << 8, in.Int(1, 300), in.Int(1, 300)};
  // Places whose edges fall anywhere, on a half pixel too.
  auto place = [&in](int lo, int hi) { return float(in.Int(lo * 16, hi * 16)) / 16; };
  const float left = place(-width, 2 * width), top = place(-height, 2 * height);
  const float drawWidth = place(-2, 3 * width), drawHeight = place(-2, 3 * height);
  vistrel::PixelRect skip;
  if (in.Bool()) {
    skip.left = in.Int(-4, width + 4);
    skip.top = in.Int(-4, height + 4);
    skip.right = in.Int(-4, width + 4);
    skip.bottom = in.Int(-4, height + 4);
  }
  const bool shade = in.Bool();
  const vistrel::SurfaceView view{in.Int(-width, width), in.Int(-height, height),
                                  in.Int(0, 2 * width + 2), in.Int(0, 2 * height + 2)};
  const int depth = in.Int(-1, 24);
  const uint32_t colour = uint32_t(in.Int(0, 0xFFFF)) | uint32_t(in.Int(0, 255)) << 16;
  vistrel::SetParallelThreads(in.Int(1, 8));
  vistrel::SetParallelWorkPerPart(int64_t(1) << in.Int(0, 24));

  const Pattern paper{0xC0FFEEu, width, height};
  Image image = paper.Whole();
  PatternReader reader(picture);
  vistrel::StretchDrawer drawer(picture.width, picture.height, width, height, left, top, drawWidth,
                                drawHeight);
  drawer.Skip(skip);
  // Every pixel of the rectangle on the image, and nothing else.
  const vistrel::PixelRect rect = Snapped(left, top, drawWidth, drawHeight);
  vistrel::PixelRect drawn{std::max(rect.left, 0), std::max(rect.top, 0),
                           std::min(rect.right, width), std::min(rect.bottom, height)};
  if (drawn.left >= drawn.right || drawn.top >= drawn.bottom) drawn = vistrel::PixelRect{};
  const vistrel::PixelRect got = drawer.Drawn();
  Require(got.left == drawn.left && got.top == drawn.top && got.right == drawn.right &&
          got.bottom == drawn.bottom);
  for (int y = 0; y < height;) {
    const int rows = std::min(in.Int(1, height), height - y);
    const vistrel::Band band{&image.pixels[size_t(y) * size_t(width)], width, y, rows};
    Require(drawer.Draw(reader, band));
    if (shade) vistrel::SombraInterna(band, view, depth, colour);
    y += rows;
  }

  Stretched stretched(picture, rect.width(), rect.height(), Visible(rect, width, height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Colour c = Exactly(paper.At(x, y));
      if (Inside(drawn, x, y) && !Inside(skip, x, y) &&
          !stretched.At(x - rect.left, y - rect.top, c))
        continue;
      if (shade) Shade(c, x - view.left, y - view.top, view.width, view.height, depth, colour);
      Require(Matches(image.at(x, y), c));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  if (in.Bool()) {
    BandedDrawing(in);
  } else {
    ChangeRun(in);
  }
  return 0;
}
