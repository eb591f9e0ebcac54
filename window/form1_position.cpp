// Position page: the position options, keep-proportions, inner shadow, the
// button to the backgrounds page, and the monitor preview's layout.
#include <cmath>
#include <string>

#include "window/form1_model.h"

namespace vistrel {

namespace {

// Whole twips, halves to the even number.
float RoundHalfEven(float v) {
  // Ties go to the even neighbour: 2.5 gives 2 because lower is 2 and even, and 3.5 gives 4
  // because lower is 3 and odd; 2.7 gives 3 and 2.3 gives 2.
  float lower = std::floor(v);
  float diff = v - lower;
  if (diff > 0.5f) return lower + 1;
  if (diff < 0.5f) return lower;
  return std::fmod(lower, 2.0f) == 0 ? lower : lower + 1;
}

}  // namespace

void Form1Model::SelectOpt(int i) {
  // Options are 1 to 3. A value out of that range, or the option already selected, changes
  // nothing, so OptClick's reactions run only on a real change.
  if (i < 1 || i > 3 || opt_ == i) return;
  opt_ = i;
  OptClick(i);
}

void Form1Model::SetCheckP(int value) {
  // Any nonzero value counts as ticked, and an unchanged value runs no reaction.
  int v = value != 0 ? 1 : 0;
  if (checkP_.value == v) return;
  checkP_.value = v;
  CheckPClick();
}

void Form1Model::SetCheckSombra(int value) {
  int v = value != 0 ? 1 : 0;
  if (checkSombra_.value == v) return;
  checkSombra_.value = v;
  CheckSombraClick();
}

void Form1Model::UserClickOpt(int i) { SelectOpt(i); }

void Form1Model::UserClickCheckP() {
  // A hidden or disabled box ignores the user's click, while SetCheckP can still set it.
  if (!checkP_.enabled || !checkP_.visible) return;
  SetCheckP(checkP_.value == 1 ? 0 : 1);
}

void Form1Model::UserClickCheckSombra() {
  if (!checkSombra_.enabled || !checkSombra_.visible) return;
  SetCheckSombra(checkSombra_.value == 1 ? 0 : 1);
}

void Form1Model::OptClick(int i) {
  Note("Opt Click " + std::to_string(i));
  // Visibility is set first, then the preview's layout for the new option, then the sample
  // picture, which also depends on opt_.
  HabilitaChecks();
  ExibeWiew();
  ChooseSample();
  FocusReturn();
}

void Form1Model::CheckPClick() {
  Note("CheckP Click");
  HabilitaChecks();
  ExibeWiew();
  FocusReturn();
}

void Form1Model::CheckSombraClick() {
  Note("CheckSombra Click");
  ChooseSample();  // the focus stays on the box
}

void Form1Model::CmdBordaClick() {
  Note("CmdBorda Click");
  LbMenuClick(3);
}

void Form1Model::HabilitaChecks() {
  Note("HabilitaChecks");
  checkSombra_.visible = opt_ == 1;
  // The backgrounds button shows for option 1, and for option 3 only while keep-proportions is
  // ticked.
  cmdBordaVisible_ = opt_ == 1 || (checkP_.value == 1 && opt_ == 3);
  checkP_.visible = opt_ == 3;
}

void Form1Model::ExibeWiew() {
  Note("ExibeWiew");
  const float H = kScreenAreaHeight, W = kScreenAreaWidth;
  if (opt_ == 1) {
    imgLL_.visible = false;
    SetLayerStretch(image2_, false);
    image2_.top = H / 2 - image2_.height / 2;
    image2_.left = W / 2 - image2_.width / 2;
    image2_.visible = true;
  } else if (opt_ == 2) {
    image2_.visible = false;
    imgLL_.top = 0;
    imgLL_.left = 0;
    imgLL_.visible = true;  // 30 twips taller than the screen area: cut at the bottom
  } else if (checkP_.value != 1) {
    imgLL_.visible = false;
    SetLayerStretch(image2_, true);
    image2_.top = 0;
    image2_.left = 0;
    image2_.height = H;
    image2_.width = W;
    image2_.visible = true;
  } else {
    // Fill the height and keep the sample's shape.
    imgLL_.visible = false;
    SetLayerStretch(image2_, false);
    // The sample's height with stretching off, rounded to whole twips, is the divisor that keeps
    // its shape.
    float h0 = RoundHalfEven(image2_.height);
    SetLayerStretch(image2_, true);
    image2_.top = 0;
    image2_.height = H;
    // The width scales by H / h0: with h0 1000, a width of 1500 and H 3000, the width becomes
    // 4500, then the next line centres it. A zero h0 leaves the width as it was.
    if (h0 > 0) image2_.width = image2_.height / h0 * image2_.width;
    image2_.left = W / 2 - image2_.width / 2;
    image2_.visible = true;
  }
}

void Form1Model::ChooseSample() {
  Note("sample choice");
  // The shadow sample is chosen only for option 1 with the shadow box ticked; image9_ then shows
  // whatever image2_ got.
  shadowPreview_ = checkSombra_.value == 1 && opt_ == 1;
  SetLayerPicture(image2_, shadowPreview_ ? PictureId::ShadowSample : PictureId::PlainSample);
  SetLayerPicture(image9_, image2_.picture);
}

}  // namespace vistrel
