// The window's pictures: the artwork and the textures from the program's
// resources, decoded once into memory. A picture that is missing or does not
// decode is replaced by a plain stand-in of the same size, so the window is
// always drawn whole.
#pragma once

#include <array>
#include <map>
#include <memory>

#include "platform/image.h"
#include "platform/windows_win32.h"
#include "window/form1_layout.h"
#include "window/form1_model.h"

namespace vistrel {

class WicSession;
class Platform;

// Pixels whose top byte is their premultiplied alpha (opaque pictures: 255).
// At 96 DPI every picture is the stored one, pixel for pixel. Above it the
// frame's pictures come at the window's scale, resampled from their stored
// masters at twice the size; the layers' pictures are those masters (the
// previews resample them into their places).
class Form1Art {
 public:
  Form1Art(HMODULE module, Platform& platform, const WindowScale& scale);
  ~Form1Art();
  Form1Art(const Form1Art&) = delete;
  Form1Art& operator=(const Form1Art&) = delete;

  // Sizes at 96 DPI; at another scale, the size their twips cover there.
  const Image& Background() const { return background_; }    // 610 x 400
  const Image& MarkerBar() const { return markerBar_; }      // 161 x 39
  const Image& Bullet() const { return bullet_; }            // 8 x 8
  const Image& BulletLarge() const { return bulletLarge_; }  // 12 x 12
  const Image& Monitor() const { return monitor_; }          // 181 x 162

  // A layer's picture at its natural size; nullptr for None.
  const Image* Picture(PictureId id);
  // Texture n (1..9) as a thumbnail of width x height (53 x 40 at 96 DPI).
  const Image& Thumbnail(int n, int width, int height);

 private:
  Image LoadArt(int resource, int width, int height);
  const Image& Texture(int n);

  HMODULE module_;
  Platform& platform_;
  std::unique_ptr<WicSession> wic_;
  Image background_, markerBar_, bullet_, bulletLarge_, monitor_;
  Image plainSample_, shadowSample_, tiledSample_;
  std::array<std::unique_ptr<Image>, 9> textures_;  // decoded when first needed
  std::array<std::unique_ptr<Image>, 9> thumbnails_;
};

// Copies an image to the DC with its top-left corner at (x, y).
void BlitImage(HDC dc, const Image& image, int x, int y);

}  // namespace vistrel
