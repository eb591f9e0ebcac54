// Painting the window's drawn parts: the background artwork with the menu,
// the marker bar, the pages' labels, links, frames, monitor previews and
// texture thumbnails. Each window paints into a back buffer first.
#include <algorithm>

#include "platform/text_win32.h"
#include "window/form1_preview.h"
#include "window/form1_view_win32.h"

namespace vistrel {

namespace {

constexpr COLORREF kLinkColour = RGB(0, 0, 192);  // &H00C00000&
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Copies the opaque source into the target at (x, y), cut at its edges.
void CopyInto(Image& target, const Image& source, int x, int y) {
  for (int sy = std::max(0, -y); sy < source.height && y + sy < target.height; ++sy)
    for (int sx = std::max(0, -x); sx < source.width && x + sx < target.width; ++sx)
      target.at(x + sx, y + sy) = source.at(sx, sy) | 0xFF000000u;
}

}  // namespace

void Form1View::CreateFonts() {
  for (int f = 0; f < kViewFontCount; ++f) {
    const FontSpec spec = FontOf(static_cast<ViewFont>(f));
    // Where a face is missing, Windows takes the closest sans serif.
    fonts_[size_t(f)].Reset(CreateFontW(
        -scale_.PointsToPixels(spec.points), 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE,
        spec.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, Utf8ToWide(spec.face).c_str()));
  }
}

const Image& Form1View::FrameBase() {
  if (frameBase_.empty()) {
    frameBase_ = art_->Background();
    for (const ViewItem& item : Form1Items()) {
      if (item.kind != ViewKind::MenuBullet) continue;
      const PixelRect r = Pixels(item.place);
      DrawSprite(frameBase_, art_->Bullet(), r.left, r.top);
    }
  }
  return frameBase_;
}

std::string Form1View::TextOf(const ViewItem& item) const {
  if (item.caption) return item.caption;
  switch (item.id) {
    case IDL_LABEL1:
      return model_.Label1();
    case IDL_LABEL6:
      return model_.Label6();
    case IDL_LABEL8:
      return model_.Label8();
    case IDL_LABEL17:
      return model_.Label17();
    default:
      return item.kind == ViewKind::MenuLabel ? LbMenuCaption(item.index) : "";
  }
}

void Form1View::PaintText(HDC dc, const ViewItem& item, const std::string& text) {
  const PixelRect r = Pixels(item.place);
  RECT rect{r.left, r.top, r.right, r.bottom};
  Selection font(dc, Font(item.font));
  SetTextColor(dc, item.kind == ViewKind::Link ? kLinkColour : GetSysColor(COLOR_BTNTEXT));
  SetBkMode(dc, TRANSPARENT);
  const std::wstring wide = Utf8ToWide(text);
  // A label wraps at blanks within its width and is cut at its edges.
  DrawTextW(dc, wide.c_str(), int(wide.size()), &rect,
            DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
}

void Form1View::PaintMonitor(HDC dc, const ViewItem& monitor) {
  const PixelRect r = Pixels(monitor.place);
  Image canvas(r.width(), r.height(), 0xFFFFFFFFu);
  DrawSprite(canvas, art_->Monitor(), 0, 0);
  for (const ViewItem& item : Form1Items()) {
    if (item.container != monitor.id || item.kind != ViewKind::Screen) continue;
    const bool position = item.id == IDG_PICTURE4;
    const ImageLayer* position_layers[] = {&model_.Image7(), &model_.Image2(), &model_.ImgLL()};
    const ImageLayer* background_layers[] = {&model_.Image10(), &model_.Image9()};
    std::span<const ImageLayer* const> layers =
        position ? std::span<const ImageLayer* const>(position_layers)
                 : std::span<const ImageLayer* const>(background_layers);
    const Image screen = RenderScreenArea(
        position ? model_.Picture4BackColor() : model_.Picture6BackColor(), layers,
        [this](PictureId id) { return art_->Picture(id); }, scale_);
    const PixelRect s = Pixels(item.place);
    CopyInto(canvas, screen, s.left, s.top);
  }
  BlitImage(dc, canvas, r.left, r.top);
}

void Form1View::PaintItems(HDC dc, int container) {
  for (const ViewItem& item : Form1Items()) {
    if (item.container != container) continue;
    switch (item.kind) {
      case ViewKind::Label:
      case ViewKind::Link:
      case ViewKind::MenuLabel:
        PaintText(dc, item, TextOf(item));
        break;
      case ViewKind::Monitor:
        PaintMonitor(dc, item);
        break;
      case ViewKind::Thumbnail: {
        const PixelRect r = Pixels(item.place);
        BlitImage(dc, art_->Thumbnail(item.index, r.width(), r.height()), r.left, r.top);
        break;
      }
      default:
        break;  // bullets are in the artwork's layer; controls paint themselves
    }
  }
}

void Form1View::PaintFrame(HDC dc, int width, int height) {
  BackBuffer buffer(dc, width, height);
  if (!buffer.ok()) return;
  BlitImage(buffer.get(), FrameBase(), 0, 0);
  PaintItems(buffer.get(), IDP_FORM1);
  buffer.CopyTo(dc);
}

void Form1View::PaintPane(const Pane& pane, HDC dc, int width, int height) {
  BackBuffer buffer(dc, width, height);
  if (!buffer.ok()) return;
  HDC out = buffer.get();
  const ViewItem& item = *pane.item;

  if (item.kind == ViewKind::Bar) {
    // The bar over the piece of the menu panel it covers, then its bullet.
    Image bar(width, height);
    CopyInto(bar, FrameBase(), 0, -Pixels({0, model_.Picture2Top(), 0, 0}).top);
    DrawSprite(bar, art_->MarkerBar(), 0, 0);
    const PixelRect bullet = Pixels(FindItem(IDG_IMAGE1)->place);
    DrawSprite(bar, art_->BulletLarge(), bullet.left, bullet.top);
    BlitImage(out, bar, 0, 0);
  } else {
    RECT all{0, 0, width, height};
    FillRect(out, &all, white_.get());
  }

  if (item.kind == ViewKind::Frame) {
    // An etched border from half the caption's height, the caption on white.
    Selection font(out, Font(item.font));
    const std::wstring caption = Utf8ToWide(item.caption ? item.caption : "");
    TEXTMETRICW metrics{};
    GetTextMetricsW(out, &metrics);
    RECT border{0, metrics.tmHeight / 2, width, height};
    DrawEdge(out, &border, EDGE_ETCHED, BF_RECT);
    if (!caption.empty()) {
      SetBkMode(out, OPAQUE);
      SetBkColor(out, kWhite);
      SetTextColor(out, GetSysColor(COLOR_BTNTEXT));
      TextOutW(out, scale_.ArtPixels(8), 0, caption.c_str(), int(caption.size()));
    }
  }

  PaintItems(out, item.id);
  buffer.CopyTo(dc);
}

}  // namespace vistrel
