// Backgrounds page: the background option, the nine texture boxes and the
// texture shown in both previews when the pointer moves over a thumbnail.
#include <string>

#include "window/form1_model.h"

namespace vistrel {

void Form1Model::SetChkBorda(int value) {
  int v = value != 0 ? 1 : 0;
  if (chkBorda_.value == v) return;
  chkBorda_.value = v;
  ChkBordaClick();
}

void Form1Model::SetCheck1(int n, int value) {
  if (n < 1 || n > 9) return;
  int v = value != 0 ? 1 : 0;
  if (check1_[n - 1].value == v) return;
  check1_[n - 1].value = v;
  Check1Click(n);
}

void Form1Model::UserClickChkBorda() {
  if (!chkBorda_.enabled || !chkBorda_.visible) return;
  SetChkBorda(chkBorda_.value == 1 ? 0 : 1);
}

void Form1Model::UserClickCheck1(int n) {
  const CheckBoxState& box = Check1(n);
  if (!box.enabled || !box.visible) return;
  SetCheck1(n, box.value == 1 ? 0 : 1);
}

void Form1Model::ChkBordaClick() {
  Note("ChkBorda Click");
  const bool on = chkBorda_.value == 1;
  // The boxes are disabled exactly while the option was off: turning it on
  // enables every texture.
  if (on && !check1_[0].enabled)
    for (int n = 1; n <= 9; ++n) SetCheck1(n, 1);
  for (CheckBoxState& box : check1_) box.enabled = on;
  image7_.visible = on;
  image10_.visible = on;
  ExibeWiew();
  FocusReturn();
}

void Form1Model::Check1Click(int n) {
  Note("Check1 Click " + std::to_string(n));
  for (const CheckBoxState& box : check1_)
    if (box.value == 1) return;
  // No texture left: the background option cannot stay on.
  SetChkBorda(0);
}

void Form1Model::Image8MouseMove(int n) {
  if (n < 1 || n > 9) return;
  if (chkBorda_.value != 1) return;
  if (n != lastHoverTexture_) {
    Note("Image8 MouseMove " + std::to_string(n));
    SetLayerPicture(image10_, TexturePicture(n));
    SetLayerPicture(image7_, TexturePicture(n));
  }
  lastHoverTexture_ = n;
}

}  // namespace vistrel
