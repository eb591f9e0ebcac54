// Decoding the window's artwork (PNG resources) and the textures, with plain
// stand-ins for anything that does not load.
#include "window/form1_art_win32.h"

#include <shlwapi.h>

#include <algorithm>
#include <new>

#include "assets/resource_ids.h"
#include "platform/wic_decode_win32.h"
#include "platform/wic_win32.h"
#include "platform/handles_win32.h"
#include "platform/platform.h"
#include "wallpaper/resample.h"
#include "window/form1_preview.h"

namespace vistrel {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// Decodes a PNG resource of exactly the size given, with premultiplied
// alpha in the top byte. False leaves out untouched.
bool DecodeResource(IWICImagingFactory* factory, HMODULE module, int resource, int width, int height,
                    Image& out) {
  // A missing resource gives an empty stream, and the call returns false without decoding. The
  // lambda accepts only the exact expected dimensions, so art of any other size fails the same
  // way.
  ComRef<IStream> stream(ResourceStream(module, resource));
  return stream && DecodeWithWic(
                       factory, stream.get(),
                       [&](UINT w, UINT h) { return int(w) == width && int(h) == height; }, out);
}

// Right and bottom are exclusive and the rectangle is cut to the image. For example, Fill(image,
// 1, 1, 609, 88, ...) on a 610-wide image leaves column 0, column 609 and row 0 in their earlier
// colour.
void Fill(Image& image, int left, int top, int right, int bottom, uint32_t colour) {
  for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, image.width); ++x)
      image.at(x, y) = colour | kOpaque;
}

// Stand-ins, drawn in the artwork's colours.
constexpr uint32_t kFrameDark = 0x1B2A3A, kHeader = 0x23476E, kMenuPanel = 0xE9EFF6,
                   kBarLight = 0xC9DAEE, kBulletBlue = 0x2F5F94;

// Painting in this order leaves a one-pixel dark frame round the edge. The header covers rows 1 to
// 87, the menu panel covers columns 1 to 160 below it, and white fills the rest from column 161.
Image BackgroundStandIn() {
  Image image(610, 400);
  Fill(image, 0, 0, 610, 400, kFrameDark);
  Fill(image, 1, 1, 609, 88, kHeader);
  Fill(image, 1, 88, 161, 399, kMenuPanel);
  Fill(image, 161, 88, 609, 399, 0xFFFFFF);
  return image;
}

// A filled circle, its edge smoothed by counting 4 x 4 samples a pixel.
Image Disc(int size, uint32_t colour) {
  // Starts fully transparent, so pixels outside the circle keep alpha 0.
  Image image(size, size, 0);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int inside = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          // The 16 sample points sit at quarter-pixel steps offset by an eighth, measured from the
          // centre (r, r).
          const float dx = x + (sx + 0.5f) / 4 - r, dy = y + (sy + 0.5f) / 4 - r;
          if (dx * dx + dy * dy <= r * r) ++inside;
        }
      // 16 samples inside give 255. 8 samples give 2040 / 16 = 127 after integer division.
      const uint32_t a = uint32_t(inside * 255 / 16);
      uint32_t p = a << 24;
      // Each of the three colour bytes is scaled by a / 255 to premultiply it. For example, 0x94
      // (148) at a = 127 becomes 148 * 127 / 255 = 73.
      for (int shift = 0; shift <= 16; shift += 8)
        p |= (((colour >> shift) & 255u) * a / 255u) << shift;
      image.at(x, y) = p;
    }
  }
  return image;
}

Image MonitorStandIn() {
  Image image(181, 162);
  Fill(image, 0, 0, 181, 162, 0xFFFFFF);
  Fill(image, 4, 6, 177, 136, 0x50555C);
  Fill(image, 13, 16, 165, 128, 0x004E98);  // the screen, RGB(0, 78, 152)
  Fill(image, 78, 136, 103, 148, 0x8A9099);
  Fill(image, 55, 148, 126, 156, 0x6C727A);
  return image;
}

// The top 50 rows get blue 150 + y (150 to 199) over a fixed red and green. The lower rows are one
// flat colour.
Image SampleStandIn(bool shadow) {
  Image image(66, 82);
  for (int y = 0; y < 82; ++y)
    for (int x = 0; x < 66; ++x) {
      const int sky = y < 50 ? 150 + y : 90;
      image.at(x, y) = kOpaque | MakePixel(y < 50 ? 90 : 60, y < 50 ? 140 : 120, sky);
    }
  if (shadow) {
    for (int y = 0; y < 82; ++y)
      for (int x = 0; x < 66; ++x) {
        // edge is the distance to the nearest border. Only the four outermost rings (edge 0 to 3)
        // are darkened, by keep / 256: 128 at the border, then 160, 192 and 224.
        const int edge = std::min(std::min(x, 65 - x), std::min(y, 81 - y));
        if (edge >= 4) continue;
        const int keep = 128 + edge * 32;  // half the brightness at the edge
        const uint32_t p = image.at(x, y);
        image.at(x, y) = kOpaque | MakePixel(PixelRed(p) * keep / 256, PixelGreen(p) * keep / 256,
                                             PixelBlue(p) * keep / 256);
      }
  }
  return image;
}

// Indexes the tile by modulo, so the tile must have a nonzero width and height.
Image Tiled(const Image& tile, int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.at(x, y) = tile.at(x % tile.width, y % tile.height);
  return image;
}

// 8 x 8 squares whose shade alternates with the parity of x / 8 + y / 8.
Image TextureStandIn() {
  Image image(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      image.at(x, y) = kOpaque | (((x / 8 + y / 8) % 2) ? 0xB8B8B8u : 0xD0D0D0u);
  return image;
}

}  // namespace

Form1Art::Form1Art(HMODULE module, Platform& platform, const WindowScale& scale)
    : module_(module), platform_(platform), wic_(std::make_unique<WicSession>()) {
  background_ = LoadArt(IDR_ART_BACKGROUND, 610, 400);
  if (background_.empty()) background_ = BackgroundStandIn();
  markerBar_ = LoadArt(IDR_ART_MARKER_BAR, 161, 39);
  if (markerBar_.empty()) markerBar_ = Image(161, 39, kOpaque | kBarLight);
  bullet_ = LoadArt(IDR_ART_BULLET, 8, 8);
  if (bullet_.empty()) bullet_ = Disc(8, kBulletBlue);
  bulletLarge_ = LoadArt(IDR_ART_BULLET_LARGE, 12, 12);
  if (bulletLarge_.empty()) bulletLarge_ = Disc(12, kBulletBlue);
  monitor_ = LoadArt(IDR_ART_MONITOR, 181, 162);
  if (monitor_.empty()) monitor_ = MonitorStandIn();
  plainSample_ = LoadArt(IDR_ART_SAMPLE, 66, 82);
  if (plainSample_.empty()) plainSample_ = SampleStandIn(false);
  shadowSample_ = LoadArt(IDR_ART_SAMPLE_SHADOW, 66, 82);
  if (shadowSample_.empty()) shadowSample_ = SampleStandIn(true);
  tiledSample_ = LoadArt(IDR_ART_SAMPLE_TILED, 155, 114);
  if (tiledSample_.empty()) tiledSample_ = Tiled(plainSample_, 155, 114);
  // At the design scale the stored pictures are already the final ones.
  if (scale.isDesign()) return;

  // Above 96 DPI: each picture from its master at twice the size where that
  // loads, else from the picture itself. The frame's pictures are brought to
  // the window's scale once; the samples stay masters, which the previews
  // resample into their places.
  struct Art {
    Image* image;
    int resource;
    bool frame;
  };
  const Art arts[] = {
      {&background_, IDR_ART_BACKGROUND, true},
      {&markerBar_, IDR_ART_MARKER_BAR, true},
      {&bullet_, IDR_ART_BULLET, true},
      {&bulletLarge_, IDR_ART_BULLET_LARGE, true},
      {&monitor_, IDR_ART_MONITOR, true},
      {&plainSample_, IDR_ART_SAMPLE, false},
      {&shadowSample_, IDR_ART_SAMPLE_SHADOW, false},
      {&tiledSample_, IDR_ART_SAMPLE_TILED, false},
  };
  for (const Art& art : arts) {
    // The size is read before *art.image is replaced. This is the 96 DPI size, because the loop
    // runs once per picture.
    const int width = art.image->width, height = art.image->height;
    // The 2x resource id is found by offset: the 2x ids must follow the same order as the 1x ids
    // counted from IDR_ART_BACKGROUND.
    Image master =
        LoadArt(IDR_ART2X_FIRST + art.resource - IDR_ART_BACKGROUND, 2 * width, 2 * height);
    // Frame art is always resampled to the window's scale, from the master when it loaded and
    // otherwise from the 1x picture. A sample is replaced only by a loaded master, and otherwise
    // stays at 1x.
    if (art.frame) {
      const Image& source = master.empty() ? *art.image : master;
      *art.image = ResampleArt(source, scale.ArtPixels(width), scale.ArtPixels(height));
    } else if (!master.empty()) {
      *art.image = std::move(master);
    }
  }
}

Form1Art::~Form1Art() = default;

Image Form1Art::LoadArt(int resource, int width, int height) {
  Image image;
  try {
    DecodeResource(wic_->factory(), module_, resource, width, height, image);
  } catch (const std::bad_alloc&) {
    image = Image();
  }
  return image;
}

const Image& Form1Art::Texture(int n) {
  // n must be 1 to 9; nothing here checks it.
  std::unique_ptr<Image>& slot = textures_[size_t(n - 1)];
  if (!slot) {
    slot = std::make_unique<Image>();
    if (!platform_.LoadTexture(n, *slot) || slot->empty()) *slot = TextureStandIn();
  }
  return *slot;
}

const Image* Form1Art::Picture(PictureId id) {
  // Texture pictures are recognised first. Of the rest, only the three samples have pictures, and
  // anything else gives nullptr.
  if (const int n = TextureNumber(id); n != 0) return &Texture(n);
  switch (id) {
    case PictureId::PlainSample:
      return &plainSample_;
    case PictureId::ShadowSample:
      return &shadowSample_;
    case PictureId::TiledSample:
      return &tiledSample_;
    default:
      return nullptr;
  }
}

const Image& Form1Art::Thumbnail(int n, int width, int height) {
  // Out-of-range n is pulled into 1 to 9, and the sizes are kept at least 1. Each texture caches
  // one thumbnail, rebuilt only when the requested size changes.
  n = std::clamp(n, 1, 9);
  width = std::max(width, 1);
  height = std::max(height, 1);
  std::unique_ptr<Image>& slot = thumbnails_[size_t(n - 1)];
  if (!slot || slot->width != width || slot->height != height) {
    // Straight from the texture at the size shown, so it is sharp at any scale.
    slot = std::make_unique<Image>(width, height);
    // If stretching fails, a plain picture of the same size is cached instead.
    if (!DrawStretched(Texture(n), *slot, 0, 0, float(width), float(height)))
      *slot = PlainArt(width, height);
  }
  return *slot;
}

void BlitImage(HDC dc, const Image& image, int x, int y) {
  if (image.empty()) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = image.width;
  // A negative height makes the DIB top-down, matching the image's row order: row 0 is drawn at y.
  info.bmiHeader.biHeight = -image.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Every row is copied unscaled, from row 0 over the image's full height. With BI_RGB at 32 bits
  // the top (alpha) byte is not used for drawing.
  SetDIBitsToDevice(dc, x, y, DWORD(image.width), DWORD(image.height), 0, 0, 0, UINT(image.height),
                    image.pixels.data(), &info, DIB_RGB_COLORS);
}

}  // namespace vistrel
