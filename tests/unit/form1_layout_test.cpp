// The view's control table, its pixel places and hit tests, and the
// composition of the previews' screen area.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "window/form1_layout.h"
#include "window/form1_model.h"
#include "window/form1_preview.h"

namespace vistrel {
namespace {

TEST(Form1LayoutTest, EveryItemLiesInsideItsContainer) {
  // Two are designed a little wider than their container, which cuts them:
  // the drag band and the caption on the marker bar.
  const std::map<int, float> overhang = {{IDG_IMAGE11, 15}, {IDL_LABEL6, 75}};
  std::map<int, TwipRect> containers = {{IDP_FORM1, {0, 0, kFormWidth, kFormHeight}}};
  std::set<int> ids;
  for (const ViewItem& item : Form1Items()) {
    EXPECT_TRUE(ids.insert(item.id).second) << "id " << item.id << " twice";
    auto c = containers.find(item.container);
    ASSERT_NE(c, containers.end()) << item.id << " before its container " << item.container;
    const TwipRect& p = item.place;
    const auto extra = overhang.find(item.id);
    EXPECT_GE(p.left, 0) << item.id;
    EXPECT_GE(p.top, 0) << item.id;
    EXPECT_LE(p.left + p.width, c->second.width + (extra != overhang.end() ? extra->second : 0))
        << item.id;
    EXPECT_LE(p.top + p.height, c->second.height) << item.id;
    containers[item.id] = p;
  }
}

TEST(Form1LayoutTest, PagesEndAboveTheUserLabelAndOk) {
  const float userLabelTop = FindItem(IDL_LABEL1)->place.top;
  const float okTop = FindItem(IDB_COMMAND1)->place.top;
  for (int k = 1; k <= 4; ++k) {
    const ViewItem* page = FindItem(IDP_PIC_FIRST + k - 1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->index, k);
    EXPECT_LE(page->place.top + page->place.height, userLabelTop) << k;
    EXPECT_LE(page->place.top + page->place.height, okTop) << k;
  }
}

TEST(Form1LayoutTest, TwipsBecomeWholePixels) {
  struct Case {
    TwipRect twips;
    PixelRect pixels;
  };
  const Case cases[] = {
      {{2475, 1830, 6450, 3255}, {165, 122, 595, 339}},  // page 2 at its place
      {{0, 0, 9135, 6000}, {0, 0, 609, 400}},            // the window
      {{0, 0, kScreenAreaWidth, kScreenAreaHeight}, {0, 0, 155, 112}},
      {{667.5f, 225, 990, 1230}, {45, 15, 111, 97}},    // centred sample: size kept
      {{486.4f, 0, 1352.2f, 1680}, {32, 0, 123, 112}},  // kept proportions
      {{-75, 0, 2400, 1680}, {-5, 0, 155, 112}},        // texture layer past the left edge
  };
  for (const Case& c : cases) {
    const PixelRect r = TwipsToPixels(c.twips);
    EXPECT_EQ(r.left, c.pixels.left) << c.twips.left;
    EXPECT_EQ(r.top, c.pixels.top) << c.twips.left;
    EXPECT_EQ(r.right, c.pixels.right) << c.twips.left;
    EXPECT_EQ(r.bottom, c.pixels.bottom) << c.twips.left;
  }
  // The marker bar's places for the four entries.
  const int barTops[] = {92, 128, 163, 204};
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(TwipsToPixels({0, LbMenuTop(i) - 195, 2415, 585}).top, barTops[i - 1]) << i;
  EXPECT_EQ(PointsToPixels(9), 12);
  EXPECT_EQ(PointsToPixels(8.25f), 11);
  EXPECT_EQ(PointsToPixels(18), 24);
}

TEST(Form1LayoutTest, TheWindowScalesWithTheSystemDpi) {
  // Whole pixels of the window, the OK button, "Sombra interna" in its page
  // and the folder field in its page, the fonts of 8.25, 9, 9.75 and 18
  // points, and the marker bar's Top for each entry.
  struct Row {
    int dpi;
    float twipsPerPixel;
    PixelRect form, ok, sombra, text1;
    int fonts[4];
    int barTops[4];
  };
  // clang-format off
  const Row rows[] = {
      {96, 15, {0, 0, 609, 400}, {491, 365, 586, 386}, {298, 182, 406, 203}, {4, 53, 339, 74},
       {11, 12, 13, 24}, {92, 128, 163, 204}},
      {120, 12, {0, 0, 761, 500}, {614, 456, 733, 483}, {373, 228, 508, 254}, {5, 66, 424, 93},
       {14, 15, 16, 30}, {115, 160, 204, 255}},
      {144, 10, {0, 0, 914, 600}, {737, 548, 879, 579}, {447, 273, 609, 305}, {6, 80, 509, 111},
       {17, 18, 20, 36}, {138, 192, 245, 306}},
      {168, 1440.0f / 168, {0, 0, 1066, 700}, {859, 639, 1026, 676}, {522, 319, 711, 355},
       {7, 93, 593, 130}, {19, 21, 23, 42}, {161, 224, 285, 357}},
      {192, 7.5f, {0, 0, 1218, 800}, {982, 730, 1172, 772}, {596, 364, 812, 406},
       {8, 106, 678, 148}, {22, 24, 26, 48}, {184, 256, 326, 408}},
  };
  // clang-format on
  auto same = [](const PixelRect& a, const PixelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dpi);
    const WindowScale scale(row.dpi);
    EXPECT_EQ(scale.dpi(), row.dpi);
    EXPECT_FLOAT_EQ(scale.twipsPerPixel(), row.twipsPerPixel);
    EXPECT_TRUE(same(TwipsToPixels({0, 0, kFormWidth, kFormHeight}, scale), row.form));
    EXPECT_TRUE(same(TwipsToPixels(FindItem(IDB_COMMAND1)->place, scale), row.ok));
    EXPECT_TRUE(same(TwipsToPixels(FindItem(IDC_CHECKSOMBRA)->place, scale), row.sombra));
    EXPECT_TRUE(same(TwipsToPixels(FindItem(IDE_TEXT1)->place, scale), row.text1));
    const float points[] = {8.25f, 9, 9.75f, 18};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PointsToPixels(points[i], scale), row.fonts[i]) << i;
    for (int i = 1; i <= 4; ++i)
      EXPECT_EQ(TwipsToPixels({0, LbMenuTop(i) - 195, 2415, 585}, scale).top, row.barTops[i - 1]);
    // The artwork's design pixels cover what its twips do.
    EXPECT_EQ(scale.ArtPixels(8), TwipsToPixels(FindItem(IDG_IMGMENU_FIRST)->place, scale).width());
    EXPECT_EQ(scale.ArtPixels(12), TwipsToPixels(FindItem(IDG_IMAGE1)->place, scale).width());
  }
  // No scale given is 96 DPI, and so is every answer that is no resolution
  // of a screen; beyond 500 % the window stays at 500 %.
  for (int dpi : {0, -1, 72, 95}) EXPECT_EQ(WindowScale(dpi).dpi(), 96) << dpi;
  EXPECT_EQ(WindowScale().dpi(), 96);
  EXPECT_EQ(WindowScale(100000).dpi(), 480);
  EXPECT_FLOAT_EQ(WindowScale(480).twipsPerPixel(), 3);
}

TEST(Form1LayoutTest, HitTestsFollowTheScale) {
  const WindowScale scale(144);
  // Entry 2's label is 675, 2115, 1710 x 285 twips: 68..238 x 212..240 at 144 DPI.
  EXPECT_EQ(ItemAt(IDP_FORM1, ViewKind::MenuLabel, 68, 212, scale)->id, IDL_LBMENU_FIRST + 1);
  EXPECT_EQ(ItemAt(IDP_FORM1, ViewKind::MenuLabel, 238, 239, scale)->id, IDL_LBMENU_FIRST + 1);
  EXPECT_EQ(ItemAt(IDP_FORM1, ViewKind::MenuLabel, 239, 239, scale), nullptr);
  EXPECT_EQ(ItemAt(IDP_FORM1, ViewKind::DragBand, 900, 131, scale)->id, IDG_IMAGE11);
  EXPECT_EQ(ItemAt(IDP_FORM1, ViewKind::DragBand, 900, 132, scale), nullptr);
  // The same point at 96 DPI lies below entry 4.
  EXPECT_EQ(ItemAt(IDP_FORM1, ViewKind::MenuLabel, 68, 240), nullptr);
}

TEST(Form1LayoutTest, PointsFindTheMenuLinksThumbnailsAndHeaderBand) {
  struct Case {
    int container;
    ViewKind kind;
    int x, y;
    int id;  // 0: nothing there
  };
  const Case cases[] = {
      {IDP_FORM1, ViewKind::MenuLabel, 46, 106, IDL_LBMENU_FIRST},
      {IDP_FORM1, ViewKind::MenuLabel, 150, 159, IDL_LBMENU_FIRST + 1},  // last row of entry 2
      {IDP_FORM1, ViewKind::MenuLabel, 100, 160, 0},                     // between 2 and 3
      {IDP_FORM1, ViewKind::MenuLabel, 45, 221, IDL_LBMENU_FIRST + 3},
      {IDP_FORM1, ViewKind::MenuLabel, 44, 221, 0},
      {IDP_FORM1, ViewKind::MenuBullet, 33, 183, IDG_IMGMENU_FIRST + 2},
      {IDP_FORM1, ViewKind::MenuBullet, 38, 183, 0},
      {IDP_FORM1, ViewKind::DragBand, 300, 87, IDG_IMAGE11},
      {IDP_FORM1, ViewKind::DragBand, 300, 88, 0},
      {IDP_FORM1, ViewKind::DragBand, 0, 10, 0},
      {IDP_FRAME4, ViewKind::Link, 95, 135, IDL_LABEL22},
      {IDP_FRAME4, ViewKind::Link, 12, 159, IDL_LABEL23},
      {IDP_FRAME4, ViewKind::Link, 12, 176, IDL_LABEL7},
      {IDP_FRAME4, ViewKind::Link, 12, 136, 0},  // the heading beside the mail link
      {IDP_FRAME2, ViewKind::Thumbnail, 68, 34, IDG_IMAGE8_FIRST + 1},
      {IDP_FRAME2, ViewKind::Thumbnail, 128, 198, IDG_IMAGE8_FIRST + 8},
      {IDP_FRAME2, ViewKind::Thumbnail, 68, 20, 0},  // the enable box above it
  };
  for (const Case& c : cases) {
    const ViewItem* item = ItemAt(c.container, c.kind, c.x, c.y);
    EXPECT_EQ(item ? item->id : 0, c.id) << c.x << "," << c.y;
  }
}

TEST(Form1LayoutTest, LinksOpenTheirTargets) {
  // The maker's addresses on a reserved domain, the download site's root page.
  EXPECT_EQ(std::string(LinkTarget(IDL_LABEL22)), "mailto:suporte@quandor.example");
  EXPECT_EQ(std::string(LinkTarget(IDL_LABEL23)), "https://www.quandor.example/html/vistrel.html");
  EXPECT_EQ(std::string(LinkTarget(IDL_LABEL7)), "https://commons.wikimedia.org/");
  EXPECT_EQ(std::string(LinkTarget(IDL_LABEL21)), "");
  EXPECT_EQ(std::string(FindItem(IDL_LABEL22)->caption), "suporte@quandor.example");
}

// Solid fixtures, one colour per picture.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

struct Pictures {
  Image texture{64, 48, kRed};
  Image plain{66, 82, kGreen};
  Image shadow{66, 82, kBlue};
  Image tiled{155, 114, kYellow};
  PictureSource Source() {
    return [this](PictureId p) -> const Image* {
      if (TextureNumber(p) != 0) return &texture;
      if (p == PictureId::PlainSample) return &plain;
      if (p == PictureId::ShadowSample) return &shadow;
      if (p == PictureId::TiledSample) return &tiled;
      return nullptr;
    };
  }
};

Image Position(const Form1Model& m, Pictures& pictures) {
  const ImageLayer* layers[] = {&m.Image7(), &m.Image2(), &m.ImgLL()};
  return RenderScreenArea(m.Picture4BackColor(), layers, pictures.Source());
}

TEST(Form1PreviewTest, LayersStackInOrderAndAreCutAtTheScreenArea) {
  Pictures pictures;
  Form1Model m;
  m.SetPicture4BackColor(kPreviewScreenColour);
  m.SetPicture6BackColor(kPreviewScreenColour);
  m.SelectOpt(1);

  // Before the set-up the texture layer is empty: the screen colour shows.
  Image shot = Position(m, pictures);
  ASSERT_EQ(shot.width, 155);
  ASSERT_EQ(shot.height, 112);
  EXPECT_EQ(shot.at(0, 0), MakePixel(0, 78, 152));
  // The centred sample covers 45..110 x 15..96.
  EXPECT_EQ(shot.at(45, 15), kGreen);
  EXPECT_EQ(shot.at(110, 96), kGreen);
  EXPECT_EQ(shot.at(44, 15), MakePixel(0, 78, 152));
  EXPECT_EQ(shot.at(111, 97), MakePixel(0, 78, 152));

  m.RunWindowSetup();
  m.SetCheckSombra(1);
  shot = Position(m, pictures);
  EXPECT_EQ(shot.at(0, 0), kRed);
  EXPECT_EQ(shot.at(154, 111), kRed);
  EXPECT_EQ(shot.at(77, 56), kBlue);

  // Tiled: the tiled sample alone, cut at the bottom, over the texture.
  m.UserClickOpt(2);
  shot = Position(m, pictures);
  for (int y : {0, 111})
    for (int x : {0, 77, 154}) EXPECT_EQ(shot.at(x, y), kYellow) << x << "," << y;

  // Background off: the texture layer hides, the screen colour shows beside
  // the kept-proportions sample.
  m.SetChkBorda(0);
  m.UserClickOpt(3);
  m.SetCheckP(1);
  shot = Position(m, pictures);
  EXPECT_EQ(shot.at(31, 50), MakePixel(0, 78, 152));
  EXPECT_EQ(shot.at(32, 0), kGreen);
  EXPECT_EQ(shot.at(122, 111), kGreen);
  EXPECT_EQ(shot.at(123, 50), MakePixel(0, 78, 152));
}

TEST(Form1PreviewTest, TheBackgroundsPreviewTextureReachesPastTheLeftEdge) {
  Pictures pictures;
  // A texture whose left quarter is blue: 5 of the layer's 160 pixels lie
  // left of the area, so the area's first column is still blue.
  for (int y = 0; y < pictures.texture.height; ++y)
    for (int x = 0; x < 16; ++x) pictures.texture.at(x, y) = kBlue;
  Form1Model m;
  m.SetPicture6BackColor(kPreviewScreenColour);
  m.RunWindowSetup();
  const ImageLayer* layers[] = {&m.Image10(), &m.Image9()};
  Image shot = RenderScreenArea(m.Picture6BackColor(), layers, pictures.Source());
  EXPECT_EQ(shot.at(0, 0), kBlue);
  EXPECT_EQ(shot.at(33, 0), kBlue);  // the blue quarter is 40 layer pixels, 5 of them cut off
  EXPECT_EQ(shot.at(36, 0), kRed);
  EXPECT_EQ(shot.at(154, 111), kRed);
  EXPECT_EQ(shot.at(77, 60), kGreen);  // the sample at 43..108 x 17..98
  EXPECT_EQ(shot.at(43, 17), kGreen);
  EXPECT_EQ(shot.at(42, 17), kRed);
}

TEST(Form1PreviewTest, TheScreenAreaScalesWithItsLayers) {
  Pictures pictures;
  Form1Model m;
  m.SetPicture4BackColor(kPreviewScreenColour);
  m.RunWindowSetup();
  m.SelectOpt(1);
  const ImageLayer* layers[] = {&m.Image7(), &m.Image2(), &m.ImgLL()};
  const Image shot =
      RenderScreenArea(m.Picture4BackColor(), layers, pictures.Source(), WindowScale(144));
  ASSERT_EQ(shot.width, 233);  // 2325 x 1680 twips at 10 to the pixel
  ASSERT_EQ(shot.height, 168);
  // The centred sample, 990 x 1230 at 667.5, 225: 67..165 x 23..145.
  EXPECT_EQ(shot.at(67, 23), kGreen);
  EXPECT_EQ(shot.at(165, 145), kGreen);
  EXPECT_EQ(shot.at(66, 23), kRed);
  EXPECT_EQ(shot.at(166, 146), kRed);
  EXPECT_EQ(shot.at(232, 167), kRed);
}

TEST(Form1PreviewTest, ArtIsResampledWithItsAlphaAndKeptAsItIsAt96Dpi) {
  // An 8 x 8 sprite: opaque blue left half, half-covering white right half.
  Image sprite(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) sprite.at(x, y) = x < 4 ? 0xFF0000FFu : 0x80808080u;
  sprite.at(0, 0) = 0xFF123456u;

  const WindowScale design(96);
  const Image same = ResampleArt(sprite, design.ArtPixels(8), design.ArtPixels(8));
  EXPECT_EQ(same.width, 8);
  EXPECT_EQ(same.pixels, sprite.pixels);

  struct Case {
    int dpi, size;
  };
  for (const Case c : {Case{120, 10}, Case{144, 12}, Case{192, 16}}) {
    SCOPED_TRACE(c.dpi);
    const WindowScale scale(c.dpi);
    const Image big = ResampleArt(sprite, scale.ArtPixels(8), scale.ArtPixels(8));
    ASSERT_EQ(big.width, c.size);
    ASSERT_EQ(big.height, c.size);
    EXPECT_EQ(big.at(1, c.size - 1), 0xFF0000FFu);           // inside the opaque half
    EXPECT_EQ(big.at(c.size - 1, c.size - 1), 0x80808080u);  // inside the half-covering half
    // Still premultiplied everywhere.
    for (uint32_t p : big.pixels) {
      const uint32_t a = p >> 24;
      EXPECT_LE((p >> 16) & 255u, a);
      EXPECT_LE((p >> 8) & 255u, a);
      EXPECT_LE(p & 255u, a);
    }
  }
  // A master at twice the size reduced to 150 %: an even half-covering grey
  // stays exactly that.
  const Image reduced = ResampleArt(Image(16, 16, 0x80404040u), 12, 12);
  ASSERT_EQ(reduced.width, 12);
  for (uint32_t p : reduced.pixels) EXPECT_EQ(p, 0x80404040u);
  EXPECT_TRUE(ResampleArt(sprite, 0, 5).empty());
  EXPECT_TRUE(ResampleArt(Image(), 5, 5).empty());
}

// A picture that cannot be drawn (here its pixels are fewer than its size
// says) leaves its place plain in the window's colour, never half drawn.
TEST(Form1PreviewTest, WhatFailsToDrawIsLeftPlain) {
  const uint32_t plain = PixelOfColour(kDesignedBackColour);
  Pictures pictures;
  pictures.plain.pixels.resize(10);
  Form1Model m;
  m.SetPicture4BackColor(kPreviewScreenColour);
  m.RunWindowSetup();
  m.SelectOpt(1);
  const Image shot = Position(m, pictures);
  // The centred sample's place, 45..110 x 15..96, over the red texture.
  EXPECT_EQ(shot.at(45, 15), plain);
  EXPECT_EQ(shot.at(110, 96), plain);
  EXPECT_EQ(shot.at(44, 15), kRed);
  EXPECT_EQ(shot.at(111, 97), kRed);

  Image broken(8, 8);
  broken.pixels.resize(3);
  const Image art = ResampleArt(broken, 12, 12);
  ASSERT_EQ(art.width, 12);
  ASSERT_EQ(art.height, 12);
  for (uint32_t p : art.pixels) ASSERT_EQ(p, 0xFF000000u | plain);
}

TEST(Form1PreviewTest, ColourNumbersBecomePixels) {
  EXPECT_EQ(PixelOfColour(0x00984E00), MakePixel(0, 78, 152));
  EXPECT_EQ(PixelOfColour(0x00FFFFFF), 0x00FFFFFFu);
  EXPECT_EQ(PixelOfColour(0x000000FF), MakePixel(255, 0, 0));
  EXPECT_EQ(PixelOfColour(kDesignedBackColour), 0x00F0F0F0u);
}

TEST(Form1PreviewTest, SpritesBlendByTheirAlphaAndAreCut) {
  Image target(4, 3, 0x00000000);
  Image sprite(2, 2);
  sprite.at(0, 0) = 0xFFFFFFFF;  // opaque white
  sprite.at(1, 0) = 0x80808080;  // half-covering white, premultiplied
  sprite.at(0, 1) = 0x00000000;  // transparent
  sprite.at(1, 1) = 0xFF0000FF;  // opaque blue
  DrawSprite(target, sprite, 1, 1);
  EXPECT_EQ(target.at(1, 1), 0x00FFFFFFu);
  EXPECT_EQ(target.at(2, 1), 0x00808080u);
  EXPECT_EQ(target.at(1, 2), 0x00000000u);
  EXPECT_EQ(target.at(2, 2), 0x000000FFu);
  EXPECT_EQ(target.at(0, 0), 0x00000000u);

  Image white(2, 2, 0x00FFFFFF);
  white.at(1, 1) = 0;
  DrawSprite(white, sprite, -1, -1);  // only the sprite's last pixel lands
  EXPECT_EQ(white.at(0, 0), 0x000000FFu);
  EXPECT_EQ(white.at(1, 1), 0x00000000u);
  DrawSprite(white, sprite, 5, 5);  // wholly outside: nothing
  EXPECT_EQ(white.at(1, 0), 0x00FFFFFFu);
}

}  // namespace
}  // namespace vistrel
