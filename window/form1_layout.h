// Where Form1's controls stand: one table of every control the view shows,
// with its container, place and size in twips, caption and font, and the
// conversion of twips to whole pixels. The Win32 view builds the window from
// this table; nothing here touches Windows.
#pragma once

#include <cstdint>
#include <span>

#include "settings/units.h"
#include "wallpaper/geometry.h"
#include "window/form1_ids.h"

namespace vistrel {

// A place (Left, Top within the container) and a size (Width x Height).
struct TwipRect {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
};

// The window's pixels at the screen's resolution: its unit stays the twip,
// and 1440 twips make an inch, so one pixel is 1440 / DPI twips (15 at 96,
// 12 at 120, 10 at 144, 7.5 at 192). The change run keeps kTwipsPerPixel.
class WindowScale {
 public:
  // The resolution the screen reports; anything that is no resolution
  // Windows offers (0 when the query fails, below 100 % or above 500 %)
  // is taken as the nearest one that is.
  explicit WindowScale(int dpi = kDesignDpi);

  static constexpr int kDesignDpi = 96;
  static constexpr int kMaxDpi = 480;

  int dpi() const { return dpi_; }
  float twipsPerPixel() const { return twipsPerPixel_; }
  bool isDesign() const { return dpi_ == kDesignDpi; }

  // The whole pixels that a place and size in twips cover; each edge goes
  // to the nearest pixel boundary, so whole-pixel sizes are kept.
  PixelRect ToPixels(const TwipRect& r) const;
  // The pixel height of a font's em for a size in points (20 twips a point).
  int PointsToPixels(float points) const;
  // A length the artwork gives in pixels at 96 DPI, in pixels at this scale.
  int ArtPixels(int designPixels) const;

 private:
  int dpi_;
  float twipsPerPixel_;
};

// The same conversions at a scale (96 DPI when none is given).
PixelRect TwipsToPixels(const TwipRect& r, const WindowScale& scale = WindowScale());
int PointsToPixels(float points, const WindowScale& scale = WindowScale());

enum class ViewFont : uint8_t {
  Standard,    // MS Sans Serif 8.25, every control that names no font
  Prompt,      // MS Sans Serif 9.75
  FrameTitle,  // MS Sans Serif 8.25 bold
  Product,     // MS Sans Serif 12
  Menu,        // Verdana 9
  MenuChosen,  // Verdana 9 bold
  Title,       // Arial 18 bold
  OptionBold,  // Arial 9.75 bold
  CheckText,   // Arial 9.75
  Link,        // MS Sans Serif 8.25 underlined
};
inline constexpr int kViewFontCount = 10;

struct FontSpec {
  const char* face;
  float points;
  bool bold;
  bool underline;
};
FontSpec FontOf(ViewFont font);

enum class ViewKind : uint8_t {
  Page,        // a page Pic(k): a white container
  Frame,       // a frame: a container with an etched border and a caption
  Bar,         // the marker bar Picture2: a container that takes the focus
  Label,       // painted text
  Link,        // painted text in link style, opens its target on a click
  MenuLabel,   // LbMenu(i)
  MenuBullet,  // ImgMenu(i)
  Bullet,      // Image1 on the bar
  DragBand,    // Image11 over the header band
  Monitor,     // Picture3 / Picture5, holding the monitor picture
  Screen,      // Picture4 / Picture6, the monitor's screen area
  Thumbnail,   // Image8(n)
  Button,
  CheckBox,
  Option,
  Edit,
};

struct ViewItem {
  int id;  // one of form1_ids.h
  ViewKind kind;
  int container;  // IDP_FORM1 or the id of a page, frame, bar or monitor
  TwipRect place;
  const char* caption;  // UTF-8; nullptr where the model holds the text
  ViewFont font;
  int index;  // the index in its control array, 0 for a single control
};

// Every control of the view, containers before what they hold.
std::span<const ViewItem> Form1Items();
// The item with this id, or nullptr.
const ViewItem* FindItem(int id);
// The first item of this kind in the container whose pixels hold (x, y),
// a point in the container's own pixels at the scale; nullptr when none does.
const ViewItem* ItemAt(int container, ViewKind kind, int x, int y,
                       const WindowScale& scale = WindowScale());

// The window's visible size, in twips, and the header band that drags it.
inline constexpr float kFormWidth = 9135;
inline constexpr float kFormHeight = 6000;

// The About page's link targets, built into the program.
// The maker's addresses stay on a reserved domain that no stranger can own.
inline constexpr char SupportMailAddress[] = "suporte@quandor.example";
inline constexpr char UpdatePageUrl[] = "https://www.quandor.example/html/vistrel.html";
inline constexpr char DownloadSiteUrl[] = "https://commons.wikimedia.org/";
// What a click on a link label opens ("mailto:" and the address for the
// support label); empty for any other id.
const char* LinkTarget(int id);

}  // namespace vistrel
