// Form1's control table: places and sizes in twips as the window was
// designed, captions and fonts.
#include "window/form1_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vistrel {

namespace {

using K = ViewKind;
using F = ViewFont;

// The four pages take consecutive ids from IDP_PIC_FIRST, and each page item's last field is its
// page number 1 to 4.
constexpr int kPic1 = IDP_PIC_FIRST, kPic2 = IDP_PIC_FIRST + 1, kPic3 = IDP_PIC_FIRST + 2,
              kPic4 = IDP_PIC_FIRST + 3;

constexpr char kTrocar1[] = "Trocar o papel de parede sempre que ligar o micro";
constexpr char kTrocar2[] = "Trocar o papel de parede diariamente";
constexpr char kTrocar3[] = "Trocar o papel de parede uma vez por semana";

// Where Check1(n) and Image8(n) stand within Frame2.
struct GridCell {
  // Twips relative to Frame2's top-left. Three cells per row, each thumbnail about 240 twips below
  // its check box.
  float checkLeft, checkTop, imageLeft, imageTop;
};
constexpr GridCell kGrid[9] = {
    {150, 270, 135, 510},   {1020, 270, 1020, 510},   {1920, 255, 1905, 495},
    {150, 1185, 150, 1425}, {1020, 1200, 1020, 1425}, {1890, 1185, 1890, 1425},
    {165, 2145, 165, 2385}, {1035, 2160, 1035, 2385}, {1905, 2145, 1905, 2385},
};

// n is 1 to 9: it picks the grid cell and is stored as the item's index, so Check1(n) gets id
// IDC_CHECK1_FIRST + n - 1.
constexpr ViewItem Check1Item(int n) {
  return {IDC_CHECK1_FIRST + n - 1,
          K::CheckBox,
          IDP_FRAME2,
          {kGrid[n - 1].checkLeft, kGrid[n - 1].checkTop, 720, 225},
          "Ativar",
          F::Standard,
          n};
}
constexpr ViewItem Image8Item(int n) {
  return {IDG_IMAGE8_FIRST + n - 1,
          K::Thumbnail,
          IDP_FRAME2,
          {kGrid[n - 1].imageLeft, kGrid[n - 1].imageTop, 795, 600},
          nullptr,
          F::Standard,
          n};
}

// Each place is relative to the item named as its container. FindItem and ItemAt return the first
// match in this order, so an earlier entry wins over a later one with the same id, or with the
// same container and kind covering the same point.
constexpr ViewItem kItems[] = {
    // The frame: header band, menu, marker bar, title, user label, OK.
    {IDG_IMAGE11, K::DragBand, IDP_FORM1, {15, 0, 9135, 1320}, nullptr, F::Standard, 0},
    {IDL_LBMENU_FIRST, K::MenuLabel, IDP_FORM1, {675, 1575, 1785, 270}, nullptr, F::Menu, 1},
    {IDL_LBMENU_FIRST + 1, K::MenuLabel, IDP_FORM1, {675, 2115, 1710, 285}, nullptr, F::Menu, 2},
    {IDL_LBMENU_FIRST + 2, K::MenuLabel, IDP_FORM1, {675, 2640, 1770, 270}, nullptr, F::Menu, 3},
    {IDL_LBMENU_FIRST + 3, K::MenuLabel, IDP_FORM1, {675, 3255, 1500, 270}, nullptr, F::Menu, 4},
    {IDG_IMGMENU_FIRST, K::MenuBullet, IDP_FORM1, {450, 1635, 120, 120}, nullptr, F::Standard, 1},
    {IDG_IMGMENU_FIRST + 1,
     K::MenuBullet,
     IDP_FORM1,
     {450, 2175, 120, 120},
     nullptr,
     F::Standard,
     2},
    {IDG_IMGMENU_FIRST + 2,
     K::MenuBullet,
     IDP_FORM1,
     {450, 2700, 120, 120},
     nullptr,
     F::Standard,
     3},
    {IDG_IMGMENU_FIRST + 3,
     K::MenuBullet,
     IDP_FORM1,
     {450, 3315, 120, 120},
     nullptr,
     F::Standard,
     4},
    {IDP_PICTURE2, K::Bar, IDP_FORM1, {0, 870, 2415, 585}, nullptr, F::Standard, 0},
    {IDL_LABEL6, K::Label, IDP_PICTURE2, {675, 195, 1815, 270}, nullptr, F::MenuChosen, 0},
    {IDG_IMAGE1, K::Bullet, IDP_PICTURE2, {405, 210, 180, 180}, nullptr, F::Standard, 0},
    {IDL_LABEL8, K::Label, IDP_FORM1, {2520, 1350, 6120, 420}, nullptr, F::Title, 0},
    {IDL_LABEL1, K::Label, IDP_FORM1, {2610, 5370, 4485, 390}, nullptr, F::Standard, 0},
    {IDB_COMMAND1, K::Button, IDP_FORM1, {7365, 5475, 1425, 315}, "&OK", F::Standard, 0},

    // The pages, at the place the set-up gives them.
    {kPic1, K::Page, IDP_FORM1, {2475, 1830, 6300, 3270}, nullptr, F::Standard, 1},
    {kPic2, K::Page, IDP_FORM1, {2475, 1830, 6450, 3255}, nullptr, F::Standard, 2},
    {kPic3, K::Page, IDP_FORM1, {2475, 1830, 6195, 3495}, nullptr, F::Standard, 3},
    {kPic4, K::Page, IDP_FORM1, {2475, 1830, 6300, 3255}, nullptr, F::Standard, 4},

    // Page 1: picture folder and interval.
    {IDL_LABEL2,
     K::Label,
     kPic1,
     {45, 150, 5940, 480},
     "Informe abaixo em que pasta est\xC3\xA3o as imagens que voc\xC3\xAA deseja utilizar como "
     "pap\xC3\xA9l de parede:",
     F::Prompt,
     0},
    {IDE_TEXT1, K::Edit, kPic1, {60, 795, 5025, 315}, nullptr, F::Standard, 0},
    {IDB_COMMAND2, K::Button, kPic1, {5055, 795, 1035, 300}, "Procurar...", F::Standard, 0},
    {IDP_FRAME1, K::Frame, kPic1, {60, 1410, 6075, 1455}, "Intervalo: ", F::FrameTitle, 0},
    {IDC_OPTTROCAR_FIRST, K::Option, IDP_FRAME1, {135, 315, 5790, 195}, kTrocar1, F::Standard, 1},
    {IDC_OPTTROCAR_FIRST + 1,
     K::Option,
     IDP_FRAME1,
     {135, 645, 5790, 195},
     kTrocar2,
     F::Standard,
     2},
    {IDC_OPTTROCAR_FIRST + 2,
     K::Option,
     IDP_FRAME1,
     {135, 990, 5790, 195},
     kTrocar3,
     F::Standard,
     3},

    // Page 2: position and preview.
    {IDG_PICTURE3, K::Monitor, kPic2, {165, 135, 2715, 2430}, nullptr, F::Standard, 0},
    {IDG_PICTURE4, K::Screen, IDG_PICTURE3, {195, 240, 2325, 1680}, nullptr, F::Standard, 0},
    {IDP_FRAME5,
     K::Frame,
     kPic2,
     {3180, 225, 2925, 1425},
     "Posi\xC3\xA7\xC3\xA3o:",
     F::Standard,
     0},
    {IDC_OPT_FIRST, K::Option, IDP_FRAME5, {150, 270, 2340, 255}, "Centralizar", F::OptionBold, 1},
    {IDC_OPT_FIRST + 1,
     K::Option,
     IDP_FRAME5,
     {150, 600, 2340, 255},
     "lado a lado",
     F::OptionBold,
     2},
    {IDC_OPT_FIRST + 2,
     K::Option,
     IDP_FRAME5,
     {150, 975, 2340, 255},
     "Estender ",
     F::OptionBold,
     3},
    {IDC_CHECKP,
     K::CheckBox,
     kPic2,
     {3150, 1920, 2940, 315},
     "Manter propor\xC3\xA7\xC3\xB5"
     "es da imagem",
     F::CheckText,
     0},
    {IDB_CMDBORDA,
     K::Button,
     kPic2,
     {3120, 2295, 2940, 315},
     "Escolher Plano de fundo",
     F::Standard,
     0},
    {IDC_CHECKSOMBRA,
     K::CheckBox,
     kPic2,
     {4470, 2730, 1620, 315},
     "Sombra interna",
     F::CheckText,
     0},

    // Page 3: backgrounds.
    {IDG_PICTURE5, K::Monitor, kPic3, {165, 135, 2715, 2430}, nullptr, F::Standard, 0},
    {IDG_PICTURE6, K::Screen, IDG_PICTURE5, {195, 240, 2325, 1680}, nullptr, F::Standard, 0},
    {IDP_FRAME2, K::Frame, kPic3, {3090, 195, 2880, 3135}, " ", F::Standard, 0},
    {IDC_CHKBORDA, K::CheckBox, IDP_FRAME2, {0, 0, 1740, 225}, "Plano de fundo", F::CheckText, 0},
    Check1Item(1),
    Image8Item(1),
    Check1Item(2),
    Image8Item(2),
    Check1Item(3),
    Image8Item(3),
    Check1Item(4),
    Image8Item(4),
    Check1Item(5),
    Image8Item(5),
    Check1Item(6),
    Image8Item(6),
    Check1Item(7),
    Image8Item(7),
    Check1Item(8),
    Image8Item(8),
    Check1Item(9),
    Image8Item(9),
    {IDL_LABEL3,
     K::Label,
     kPic3,
     {330, 2700, 2490, 705},
     "As texturas ser\xC3\xA3o aplicadas aleatoriamente como fundo,  por tr\xC3\xA1s do papel  de "
     "parede.",
     F::Standard,
     0},

    // Page 4: About.
    {IDP_FRAME4, K::Frame, kPic4, {75, 60, 6015, 3045}, "", F::Standard, 0},
    {IDL_LABEL13, K::Label, IDP_FRAME4, {180, 255, 1545, 300}, "Vistrel", F::Product, 0},
    {IDL_LABEL14,
     K::Label,
     IDP_FRAME4,
     {180, 555, 3465, 225},
     "Desenvolvido por: Quandor Desenvolvimentos",
     F::Standard,
     0},
    {IDL_LABEL17, K::Label, IDP_FRAME4, {165, 1545, 2610, 225}, nullptr, F::Standard, 0},
    {IDL_LABEL21,
     K::Label,
     IDP_FRAME4,
     {165, 2025, 1215, 225},
     "Suporte t\xC3\xA9"
     "cnico:",
     F::Standard,
     0},
    {IDL_LABEL22, K::Link, IDP_FRAME4, {1410, 2010, 2040, 225}, SupportMailAddress, F::Link, 0},
    {IDL_LABEL23,
     K::Link,
     IDP_FRAME4,
     {165, 2355, 2805, 240},
     "Clique aqui para verificar atualiza\xC3\xA7\xC3\xB5"
     "es",
     F::Link,
     0},
    {IDL_LABEL7,
     K::Link,
     IDP_FRAME4,
     {165, 2640, 3030, 240},
     "Clique aqui para baixar papeis de parede",
     F::Link,
     0},
};

// The static_assert fixes the link target as the seven-character mailto: prefix followed by
// exactly SupportMailAddress, so the shown address and the opened one cannot drift apart.
constexpr char kSupportMailTarget[] = "mailto:suporte@quandor.example";
static_assert(std::string_view(kSupportMailTarget).substr(7) == SupportMailAddress);

}  // namespace

// A DPI below the design DPI is raised to it, and one above kMaxDpi is capped. For example, 144
// DPI gives 1440 / 144 = 10 twips per pixel.
WindowScale::WindowScale(int dpi)
    : dpi_(std::clamp(dpi, kDesignDpi, kMaxDpi)),
      // 1440 / 96 is exactly 15, so at 96 DPI every division below gives
      // the very pixels the window has always had.
      twipsPerPixel_(1440.0f / float(dpi_)) {}

// Each coordinate is divided separately and SnapRect turns the fractions into whole pixels. At 144
// DPI, {2475, 1830, 6300, 3270} becomes 247.5, 183, 630, 327 before snapping.
PixelRect WindowScale::ToPixels(const TwipRect& r) const {
  return SnapRect(r.left / twipsPerPixel_, r.top / twipsPerPixel_, r.width / twipsPerPixel_,
                  r.height / twipsPerPixel_);
}

int WindowScale::PointsToPixels(float points) const {
  // points * 20 is twips. At 96 DPI, 9.75 pt is 195 / 15 = 13 pixels; at 120 DPI (12 twips per
  // pixel) it is 195 / 12 = 16.25, rounded to 16.
  return static_cast<int>(std::lround(points * 20.0f / twipsPerPixel_));
}

int WindowScale::ArtPixels(int designPixels) const {
  // The art's width is converted as a twip rectangle at left 0, so art sizes snap exactly as
  // control widths do. At the design DPI the design pixel count comes back when kTwipsPerPixel
  // matches the design twips per pixel.
  return ToPixels({0, 0, float(designPixels * kTwipsPerPixel), 0}).width();
}

PixelRect TwipsToPixels(const TwipRect& r, const WindowScale& scale) { return scale.ToPixels(r); }

int PointsToPixels(float points, const WindowScale& scale) { return scale.PointsToPixels(points); }

FontSpec FontOf(ViewFont font) {
  // The third value is set only for FrameTitle, MenuChosen, Title and OptionBold, and the fourth
  // only for Link. Standard, or any value not listed, falls through to the default after the
  // switch.
  switch (font) {
    case F::Prompt:
      return {"MS Sans Serif", 9.75f, false, false};
    case F::FrameTitle:
      return {"MS Sans Serif", 8.25f, true, false};
    case F::Product:
      return {"MS Sans Serif", 12, false, false};
    case F::Menu:
      return {"Verdana", 9, false, false};
    case F::MenuChosen:
      return {"Verdana", 9, true, false};
    case F::Title:
      return {"Arial", 18, true, false};
    case F::OptionBold:
      return {"Arial", 9.75f, true, false};
    case F::CheckText:
      return {"Arial", 9.75f, false, false};
    case F::Link:
      return {"MS Sans Serif", 8.25f, false, true};
    case F::Standard:
      break;
  }
  return {"MS Sans Serif", 8.25f, false, false};
}

// A view over the static table, valid for the whole run.
std::span<const ViewItem> Form1Items() { return kItems; }

// Linear search; nullptr when no item has this id.
const ViewItem* FindItem(int id) {
  for (const ViewItem& item : kItems)
    if (item.id == id) return &item;
  return nullptr;
}

// x and y are pixels in the container's own coordinates. Each candidate's place is converted at
// the current scale on every call, with right and bottom exclusive.
const ViewItem* ItemAt(int container, ViewKind kind, int x, int y, const WindowScale& scale) {
  for (const ViewItem& item : kItems) {
    if (item.container != container || item.kind != kind) continue;
    const PixelRect r = scale.ToPixels(item.place);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return &item;
  }
  return nullptr;
}

// Ids without a link give an empty string rather than nullptr, so a caller can always read the
// result.
const char* LinkTarget(int id) {
  switch (id) {
    case IDL_LABEL22:
      return kSupportMailTarget;
    case IDL_LABEL23:
      return UpdatePageUrl;
    case IDL_LABEL7:
      return DownloadSiteUrl;
    default:
      return "";
  }
}

}  // namespace vistrel
