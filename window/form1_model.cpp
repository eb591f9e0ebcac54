// Form1's designed state and the window frame (set-up, menu, OK, closing).
#include "window/form1_model.h"

#include <string>

#include "assets/version.h"
#include "platform/platform.h"
#include "settings/units.h"
#include "window/form1_settings.h"

namespace vistrel {

namespace {

// Entry i of the menu, for i in 1..4: its caption and its label's Top in twips. LbMenuClick puts
// the marker bar at Top less kBarOffset; for entry 2 that is 2115 - 195 = 1920.
struct MenuEntry {
  const char* caption;
  float top;
};
constexpr MenuEntry kMenu[4] = {
    {"Papel de parede", 1575},
    {"Posi\xC3\xA7\xC3\xA3o", 2115},  // "Posição"
    {"Planos de fundo", 2640},
    {"Sobre e ajuda", 3255},
};

// The bar's Top is the entry's Top less this, so Label6 lies on the entry.
constexpr float kBarOffset = 195;
// Set-up step 5 moves all four pages to this one place. After that, visibility alone decides which
// page shows.
constexpr float kPageLeft = 2475, kPageTop = 1830;

// Natural sizes of the nine textures, in pixels.
constexpr int kTexturePixels[9][2] = {{640, 451}, {640, 451}, {800, 600}, {800, 600}, {800, 600},
                                      {640, 480}, {800, 640}, {640, 480}, {500, 379}};

// Out-of-range reads return these by reference. Because they live in static storage, the
// references stay valid.
const CheckBoxState kAbsentCheckBox{0, false, false};
const PageState kAbsentPage{false, 0, 0, 0, 0};

}  // namespace

// Texture1..Texture9 have the values 1..9, so the number casts straight to the enum.
PictureId TexturePicture(int n) {
  return n >= 1 && n <= 9 ? static_cast<PictureId>(n) : PictureId::None;
}

int TextureNumber(PictureId p) {
  int n = static_cast<int>(p);
  return n >= 1 && n <= 9 ? n : 0;
}

// Sample sizes are already in twips. Texture sizes are pixels times kTwipsPerPixel; texture 3
// becomes 800 and 600 times that factor. On false, width and height are left untouched.
bool NaturalSize(PictureId p, float& width, float& height) {
  switch (p) {
    case PictureId::None:
      return false;
    case PictureId::PlainSample:
    case PictureId::ShadowSample:
      width = 990;
      height = 1230;
      return true;
    case PictureId::TiledSample:
      width = 2325;
      height = 1710;
      return true;
    default: {
      int n = TextureNumber(p);
      if (n == 0) return false;
      width = kTexturePixels[n - 1][0] * kTwipsPerPixel;
      height = kTexturePixels[n - 1][1] * kTwipsPerPixel;
      return true;
    }
  }
}

// Indexes outside 1..4 give "" and 0, not an out-of-range read.
const char* LbMenuCaption(int i) { return i >= 1 && i <= 4 ? kMenu[i - 1].caption : ""; }
float LbMenuTop(int i) { return i >= 1 && i <= 4 ? kMenu[i - 1].top : 0; }

Form1Model::Form1Model() {
  // Background option ticked; every other box unticked, enabled and visible.
  chkBorda_.value = 1;

  // Pages: their designed places lie spread over the designed area.
  pic_[0] = {true, 7770, 360, 6300, 3270};
  pic_[1] = {true, 7770, 6480, 6450, 3255};
  pic_[2] = {true, 1425, 6480, 6195, 3495};
  pic_[3] = {true, 1425, 9990, 6300, 3255};

  // The fields are picture, visible, stretch, left, top, width, height. Image7 and Image10
  // stretch, so a new picture keeps their size.
  image7_ = {PictureId::None, true, true, 0, 0, 2325, 1680};
  image2_ = {PictureId::PlainSample, true, false, 645, 240, 990, 1230};
  imgLL_ = {PictureId::TiledSample, false, false, 0, 0, 2325, 1710};
  image10_ = {PictureId::None, true, true, -75, 0, 2400, 1680};
  image9_ = {PictureId::PlainSample, true, false, 645, 255, 990, 1230};
}

const CheckBoxState& Form1Model::Check1(int n) const {
  return n >= 1 && n <= 9 ? check1_[n - 1] : kAbsentCheckBox;
}

const PageState& Form1Model::Pic(int k) const {
  return k >= 1 && k <= 4 ? pic_[k - 1] : kAbsentPage;
}

// Returns 0 as soon as a second visible page turns up. As designed, all four pages are visible, so
// this gives 0 until LbMenuClick runs.
int Form1Model::VisiblePage() const {
  int found = 0;
  for (int k = 1; k <= 4; ++k) {
    if (!pic_[k - 1].visible) continue;
    if (found != 0) return 0;
    found = k;
  }
  return found;
}

void Form1Model::Note(std::string_view what) const {
  if (Trace) Trace(what);
}

void Form1Model::FocusReturn() {
  Note("focus");
  // The window cannot take the focus while hidden; that failure is ignored.
  if (FocusPicture2) (void)FocusPicture2();
}

// An unstretched layer takes its picture's natural size. With None, NaturalSize fails and the old
// size stays.
void Form1Model::SetLayerPicture(ImageLayer& layer, PictureId p) {
  layer.picture = p;
  if (!layer.stretch) NaturalSize(p, layer.width, layer.height);
}

void Form1Model::SetLayerStretch(ImageLayer& layer, bool stretch) {
  layer.stretch = stretch;
  if (!stretch) NaturalSize(layer.picture, layer.width, layer.height);
}

// Each step runs when firstStep is at most its number. Starting at 2 skips the texture choice but
// still runs steps 2 to 6; 0 or less runs every step, and above 6 runs none.
void Form1Model::RunWindowSetup(int firstStep) {
  if (firstStep <= 1) {
    Note("setup 1");
    SetLayerPicture(image7_, PictureId::Texture1);
    // Image10 copies Image7's picture, which step 1 has just set.
    SetLayerPicture(image10_, image7_.picture);
  }
  if (firstStep <= 2) {
    Note("setup 2");
    for (bool& h : hand_) h = true;  // Label22, Label23, Label7, LbMenu(1..4)
  }
  if (firstStep <= 3) {
    Note("setup 3");
    label17_ = "Vers\xC3\xA3o do Software: " + std::to_string(VISTREL_VERSION_MAJOR) + "." +
               std::to_string(VISTREL_VERSION_MINOR) + "." + std::to_string(VISTREL_VERSION_REVISION);
  }
  if (firstStep <= 4) {
    Note("setup 4");
    formWidth_ = 9135;
    formHeight_ = 6000;
  }
  if (firstStep <= 5) {
    Note("setup 5");
    for (PageState& page : pic_) {
      page.top = kPageTop;
      page.left = kPageLeft;
    }
  }
  if (firstStep <= 6) {
    Note("setup 6");
    LbMenuClick(1);
  }
}

void Form1Model::LbMenuClick(int i) {
  if (i < 1 || i > 4) return;
  Note("LbMenu Click " + std::to_string(i));
  // Moving the bar is what makes Label6 sit on the chosen entry.
  picture2Top_ = kMenu[i - 1].top - kBarOffset;
  label6_ = kMenu[i - 1].caption;
  label8_ = kMenu[i - 1].caption;
  for (int k = 1; k <= 4; ++k) {
    // Only page i ends up visible, so VisiblePage() then returns i.
    pic_[k - 1].visible = (k == i);
    // Bring page k to the front of the stack.
    std::array<int, 4> order{k, 0, 0, 0};
    int at = 1;
    for (int p : pageOrder_)
      if (p != k) order[at++] = p;
    pageOrder_ = order;
  }
}

void Form1Model::ImgMenuClick(int i) {
  if (i < 1 || i > 4) return;
  Note("ImgMenu Click " + std::to_string(i));
  LbMenuClick(i);
}

// Returns true when the folder exists. Otherwise it asks; only a Yes keeps the window open so
// another folder can be entered.
bool Form1Model::Command1Click(Platform& platform) {
  Note("Command1 Click");
  if (platform.FolderExists(text1_)) return true;
  MsgAnswer answer = platform.ShowMessage(
      "A pasta especificada n\xC3\xA3o existe\r\nDeseja especificar outra pasta?", MsgButtons::YesNo);
  return answer != MsgAnswer::Yes;
}

// Settings are written on every close, whatever the OK outcome was.
void Form1Model::Form1QueryUnload(Platform& platform, const ProcessSettings& process) {
  Note("Form1 QueryUnload");
  SalvarConfig(platform, *this, process);
}

}  // namespace vistrel
