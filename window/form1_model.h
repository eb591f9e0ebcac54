// The settings window Form1 as a plain model: every control that loading,
// saving, the pages and the change run touch, and the window's reactions.
// The Win32 view forwards user events to the User* methods and then projects
// the model back onto the real controls. Places and sizes are twips.
// Control arrays are indexed from 1, as the window's own code counts them;
// an index outside its array is ignored (reads give an absent control).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vistrel {

class Platform;
struct ProcessSettings;

// Which picture an image layer shows.
enum class PictureId : uint8_t {
  None = 0,
  Texture1 = 1,  // texture n is n
  Texture2,
  Texture3,
  Texture4,
  Texture5,
  Texture6,
  Texture7,
  Texture8,
  Texture9,
  PlainSample = 10,   // Img1
  ShadowSample = 11,  // Img2
  TiledSample = 12,   // the picture of ImgLL
};

// PictureId of texture n (1..9); None outside.
PictureId TexturePicture(int n);
// Texture number 1..9 of a picture, or 0.
int TextureNumber(PictureId p);
// Natural size in twips; false for None.
bool NaturalSize(PictureId p, float& width, float& height);

struct CheckBoxState {
  int value = 0;  // 0 unticked, 1 ticked
  bool enabled = true;
  bool visible = true;
};

// An image control: with stretching off it takes its picture's natural size.
struct ImageLayer {
  PictureId picture = PictureId::None;
  bool visible = true;
  bool stretch = false;
  float left = 0, top = 0, width = 0, height = 0;
};

struct PageState {
  bool visible = true;
  float left = 0, top = 0, width = 0, height = 0;
};

// The seven controls that get the hand cursor, in the set-up's order.
enum class HandCursorControl { Label22, Label23, Label7, LbMenu1, LbMenu2, LbMenu3, LbMenu4 };
constexpr int kHandCursorControls = 7;

// Screen colour of both previews, &H00984E00& (RGB 0, 78, 152).
constexpr int32_t kPreviewScreenColour = 0x00984E00;
// A picture box's designed back colour (the system's button face).
constexpr int32_t kDesignedBackColour = static_cast<int32_t>(0x8000000Fu);

// The monitor's screen area (Picture4, Picture6): W x H.
constexpr float kScreenAreaWidth = 2325;
constexpr float kScreenAreaHeight = 1680;

// Menu entries 1..4: caption and the label's Top.
const char* LbMenuCaption(int i);  // "" outside 1..4
float LbMenuTop(int i);            // 0 outside 1..4

class Form1Model {
 public:
  Form1Model();  // the window as designed

  // Hooks set by the view. FocusPicture2 moves the keyboard focus to the
  // menu's marker bar and says whether it took; unset, the move fails.
  std::function<bool()> FocusPicture2;
  // Called with the name of each reaction and set-up step as it starts, e.g.
  // "Opt Click 1", "ExibeWiew", "setup 4", "focus"; unset, nothing is told.
  std::function<void(std::string_view)> Trace;
  // Shows the shell's folder chooser, owned by the window, opening on
  // initial with title above its tree; the accepted folder's path, or ""
  // when the user cancels. Unset, nothing is ever chosen.
  std::function<std::string(const std::string& initial, const std::string& title)> ChooseFolder;

  // ---- Reading the controls ----
  const CheckBoxState& ChkBorda() const { return chkBorda_; }
  const CheckBoxState& CheckP() const { return checkP_; }
  const CheckBoxState& CheckSombra() const { return checkSombra_; }
  const CheckBoxState& Check1(int n) const;  // texture box n, 1..9
  bool CmdBordaVisible() const { return cmdBordaVisible_; }
  int SelectedOpt() const { return opt_; }            // 1..3, 0 none
  int SelectedOptTrocar() const { return optTrocar_; }  // 1..3, 0 none
  bool Opt(int i) const { return i >= 1 && i <= 3 && opt_ == i; }
  bool OPTTrocar(int i) const { return i >= 1 && i <= 3 && optTrocar_ == i; }

  const std::string& Text1() const { return text1_; }    // picture folder
  const std::string& Label1() const { return label1_; }  // user label
  const std::string& Label6() const { return label6_; }  // caption on the bar
  const std::string& Label8() const { return label8_; }  // page title
  const std::string& Label17() const { return label17_; }  // version caption
  float Picture2Top() const { return picture2Top_; }     // marker bar; Left stays 0

  const PageState& Pic(int k) const;  // pages 1..4
  // Page indexes from the front of the stack to the back.
  const std::array<int, 4>& PagesFrontToBack() const { return pageOrder_; }
  // The one visible page, or 0 when none or several are.
  int VisiblePage() const;

  const ImageLayer& Image2() const { return image2_; }    // position page sample
  const ImageLayer& Image7() const { return image7_; }    // position page texture
  const ImageLayer& Image9() const { return image9_; }    // backgrounds page sample
  const ImageLayer& Image10() const { return image10_; }  // backgrounds page texture
  const ImageLayer& ImgLL() const { return imgLL_; }      // tiled sample

  int32_t Picture4BackColor() const { return picture4Back_; }
  int32_t Picture6BackColor() const { return picture6Back_; }
  bool HasHandCursor(HandCursorControl c) const { return hand_[static_cast<int>(c)]; }
  float FormWidth() const { return formWidth_; }
  float FormHeight() const { return formHeight_; }
  bool ShadowPreview() const { return shadowPreview_; }
  int LastHoverTexture() const { return lastHoverTexture_; }

  // ---- Code setting values (loading, the change run) ----
  // A check box runs its Click reaction exactly when the value changes;
  // any value other than 0 counts as 1.
  void SetChkBorda(int value);
  void SetCheckP(int value);
  void SetCheckSombra(int value);
  void SetCheck1(int n, int value);
  // Selects option i (1..3) of its group; the reaction runs only when i was
  // not selected before.
  void SelectOpt(int i);
  void SelectOptTrocar(int i);
  void SetText1(const std::string& text) { text1_ = text; }
  void SetLabel1(const std::string& text) { label1_ = text; }
  void SetPicture4BackColor(int32_t colour) { picture4Back_ = colour; }
  void SetPicture6BackColor(int32_t colour) { picture6Back_ = colour; }
  // Loading's own sample choice (also the one of Opt and CheckSombra).
  void ChooseSample();

  // ---- The user (forwarded by the view) ----
  // A click on a check box toggles it, on an option selects it. Disabled or
  // hidden controls take no clicks.
  void UserClickChkBorda();
  void UserClickCheckP();
  void UserClickCheckSombra();
  void UserClickCheck1(int n);
  void UserClickOpt(int i);
  void UserClickOPTTrocar(int i);
  void UserClickCmdBorda() { CmdBordaClick(); }
  void UserClickLbMenu(int i) { LbMenuClick(i); }
  void UserClickImgMenu(int i) { ImgMenuClick(i); }
  void UserMouseMoveImage8(int n) { Image8MouseMove(n); }
  void UserEditText1(const std::string& text) { text1_ = text; }
  void UserClickCommand2(Platform& platform) { Command2Click(platform); }

  // ---- Window frame ----
  // The set-up before the window is first shown: steps firstStep..6
  // (1 on a normal start, 2 on the empty-folder road).
  void RunWindowSetup(int firstStep = 1);
  void LbMenuClick(int i);   // shows page i (1..4)
  void ImgMenuClick(int i);  // same as LbMenuClick(i)
  // OK: true when the window is to unload (the folder exists, or the user
  // answered No to choosing another one).
  bool Command1Click(Platform& platform);
  // Every close of the window: writes the settings; never cancels.
  void Form1QueryUnload(Platform& platform, const ProcessSettings& process);

  // ---- Position page ----
  void OptClick(int i);
  void CheckPClick();
  void CheckSombraClick();
  void CmdBordaClick();
  void HabilitaChecks();
  void ExibeWiew();

  // ---- Backgrounds page ----
  void ChkBordaClick();
  void Check1Click(int n);
  void Image8MouseMove(int n);

  // ---- Picture-folder page ----
  // "Procurar...": the chosen folder goes into Text1, with a warning when
  // it holds no picture; cancelling changes nothing.
  void Command2Click(Platform& platform);
  void OPTTrocarClick(int i);

 private:
  void Note(std::string_view what) const;
  void FocusReturn();
  static void SetLayerPicture(ImageLayer& layer, PictureId p);
  static void SetLayerStretch(ImageLayer& layer, bool stretch);

  CheckBoxState chkBorda_, checkP_, checkSombra_;
  std::array<CheckBoxState, 9> check1_;
  bool cmdBordaVisible_ = true;
  int opt_ = 0, optTrocar_ = 0;
  std::string text1_, label1_, label6_, label8_, label17_;
  float picture2Top_ = 870;
  std::array<PageState, 4> pic_;
  std::array<int, 4> pageOrder_{1, 2, 3, 4};
  ImageLayer image2_, image7_, image9_, image10_, imgLL_;
  int32_t picture4Back_ = kDesignedBackColour, picture6Back_ = kDesignedBackColour;
  std::array<bool, kHandCursorControls> hand_{};
  float formWidth_ = 14235, formHeight_ = 13320;
  bool shadowPreview_ = false;
  int lastHoverTexture_ = 0;
};

}  // namespace vistrel
