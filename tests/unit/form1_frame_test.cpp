/*
 * Tests Form1Model's window set-up, its page menu, the OK button's folder check and the interval
 * options. RunWindowSetup(n) runs steps n through 6 and then selects menu entry 1, shrinking the
 * designed window and placing the four pages. Menu entries can be chosen by label or by bullet,
 * and each choice moves the marker bar, sets both captions and shows one page. Command1Click
 * returns whether the window should unload, asking through platform.answers when the folder is
 * missing.
 */
#include <gtest/gtest.h>

#include "tests/unit/settings_fixture.h"

namespace vistrel::testing {
namespace {

// The seven controls that take the hand cursor. A fresh model has none of them, and every set-up
// run gives all seven.
constexpr HandCursorControl kAllHand[] = {HandCursorControl::Label22, HandCursorControl::Label23,
                                          HandCursorControl::Label7,  HandCursorControl::LbMenu1,
                                          HandCursorControl::LbMenu2, HandCursorControl::LbMenu3,
                                          HandCursorControl::LbMenu4};

// Before set-up the model keeps its designed values: the large 14235 x 13320 size, the bar at 870,
// no textures, and ChkBorda ticked.
TEST(WindowSetupTest, DesignedStateBeforeSetup) {
  Form1Model f;
  EXPECT_FLOAT_EQ(f.FormWidth(), 14235);
  EXPECT_FLOAT_EQ(f.FormHeight(), 13320);
  EXPECT_FLOAT_EQ(f.Picture2Top(), 870);
  for (HandCursorControl c : kAllHand) EXPECT_FALSE(f.HasHandCursor(c));
  EXPECT_EQ(f.Image7().picture, PictureId::None);
  EXPECT_EQ(f.Image10().picture, PictureId::None);
  EXPECT_EQ(f.ChkBorda().value, 1);
  EXPECT_EQ(f.SelectedOpt(), 0);
  EXPECT_EQ(f.SelectedOptTrocar(), 0);
  EXPECT_EQ(f.LastHoverTexture(), 0);
  EXPECT_FALSE(f.ImgLL().visible);
}

// Starting at step 1 traces steps 1 through 6 and then the click on entry 1. It loads Texture1
// into both texture layers, shrinks the window to 9135 x 6000, and puts every page at 2475, 1830.
TEST(WindowSetupTest, FromStepOneRunsEveryStepInOrder) {
  SettingsWorld w;
  w.Load();
  w.trace.clear();
  w.form.RunWindowSetup(1);
  const std::vector<std::string> expected = {"setup 1", "setup 2", "setup 3", "setup 4",
                                             "setup 5", "setup 6", "LbMenu Click 1"};
  EXPECT_EQ(w.trace, expected);
  const Form1Model& f = w.form;
  EXPECT_EQ(f.Image7().picture, PictureId::Texture1);
  EXPECT_EQ(f.Image10().picture, PictureId::Texture1);
  // Texture layers stretch: the picture's natural size does not show.
  EXPECT_FLOAT_EQ(f.Image7().width, 2325);
  EXPECT_FLOAT_EQ(f.Image10().width, 2400);
  for (HandCursorControl c : kAllHand) EXPECT_TRUE(f.HasHandCursor(c));
  EXPECT_EQ(f.Label17(), "Versão do Software: 2.3.0");
  EXPECT_FLOAT_EQ(f.FormWidth(), 9135);
  EXPECT_FLOAT_EQ(f.FormHeight(), 6000);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_FLOAT_EQ(f.Pic(k).left, 2475) << k;
    EXPECT_FLOAT_EQ(f.Pic(k).top, 1830) << k;
    // Every page ends inside the visible area.
    EXPECT_LE(f.Pic(k).left + f.Pic(k).width, 9135) << k;
    EXPECT_LE(f.Pic(k).top + f.Pic(k).height, 5370) << k;
  }
  EXPECT_EQ(f.VisiblePage(), 1);
  EXPECT_FLOAT_EQ(f.Picture2Top(), 1380);
  EXPECT_EQ(f.Label6(), "Papel de parede");
  EXPECT_EQ(f.Label8(), "Papel de parede");
}

// Starting at step 2 skips only the texture loading. Everything else still happens, and the first
// hover over an Image8 thumbnail fills both layers.
TEST(WindowSetupTest, FromStepTwoLeavesTheTextureLayersEmpty) {
  SettingsWorld w;
  w.Load();
  w.trace.clear();
  w.form.RunWindowSetup(2);
  EXPECT_EQ(w.trace.front(), "setup 2");
  EXPECT_EQ(w.form.Image7().picture, PictureId::None);
  EXPECT_EQ(w.form.Image10().picture, PictureId::None);
  for (HandCursorControl c : kAllHand) EXPECT_TRUE(w.form.HasHandCursor(c));
  EXPECT_EQ(w.form.Label17(), "Versão do Software: 2.3.0");
  EXPECT_FLOAT_EQ(w.form.FormWidth(), 9135);
  EXPECT_EQ(w.form.VisiblePage(), 1);
  // The first hover puts the texture in.
  w.form.UserMouseMoveImage8(4);
  EXPECT_EQ(w.form.Image7().picture, PictureId::Texture4);
  EXPECT_EQ(w.form.Image10().picture, PictureId::Texture4);
}

TEST(PageSwitchTest, EachEntryMovesTheBarAndShowsItsPageOnly) {
  struct Case {
    int entry;
    float barTop;
    const char* title;
  };
  // Bar tops for each entry. Entry 1 comes last, so it too is reached from another page.
  const Case cases[] = {{2, 1920, "Posição"}, {3, 2445, "Planos de fundo"}, {4, 3060, "Sobre e ajuda"},
                        {1, 1380, "Papel de parede"}};
  Form1Model f;
  f.RunWindowSetup(1);
  for (const Case& c : cases) {
    for (bool viaBullet : {false, true}) {
      // Choosing a different entry first makes the checked click a real change: entry 1 starts
      // from page 4, and every other entry starts from page 1.
      f.LbMenuClick(c.entry == 1 ? 4 : 1);  // start from another page
      if (viaBullet)
        f.UserClickImgMenu(c.entry);
      else
        f.UserClickLbMenu(c.entry);
      EXPECT_FLOAT_EQ(f.Picture2Top(), c.barTop) << c.entry;
      EXPECT_EQ(f.Label6(), c.title);
      EXPECT_EQ(f.Label8(), c.title);
      EXPECT_EQ(f.VisiblePage(), c.entry);
      // The pages end stacked with Pic(4) in front.
      EXPECT_EQ(f.PagesFrontToBack(), (std::array<int, 4>{4, 3, 2, 1}));
    }
  }
}

// The snapshot gathers the bar top, each page's visibility, both captions and the stacking order.
// Re-choosing the shown entry, or choosing 0, 5 or -1 by either route, must leave all of them as
// they were.
TEST(PageSwitchTest, ChoosingTheShownEntryOrABadIndexChangesNothing) {
  Form1Model f;
  f.RunWindowSetup(1);
  f.LbMenuClick(3);
  auto snapshot = [&f] {
    std::vector<float> v{f.Picture2Top()};
    for (int k = 1; k <= 4; ++k) v.push_back(f.Pic(k).visible ? 1.0f : 0.0f);
    return std::make_tuple(v, f.Label6(), f.Label8(), f.PagesFrontToBack());
  };
  const auto before = snapshot();
  f.UserClickLbMenu(3);
  EXPECT_EQ(snapshot(), before);
  for (int bad : {0, 5, -1}) {
    f.LbMenuClick(bad);
    f.ImgMenuClick(bad);
    EXPECT_EQ(snapshot(), before) << bad;
  }
}

// CmdBorda jumps straight to entry 3, with the same bar top and caption as choosing it from the
// menu.
TEST(PageSwitchTest, CmdBordaOpensTheBackgroundsPage) {
  Form1Model f;
  f.RunWindowSetup(1);
  f.UserClickCmdBorda();
  EXPECT_EQ(f.VisiblePage(), 3);
  EXPECT_FLOAT_EQ(f.Picture2Top(), 2445);
  EXPECT_EQ(f.Label8(), "Planos de fundo");
}

// The fixture's kDocs exists, so with or without a trailing backslash OK unloads and no message is
// logged.
TEST(OkButtonTest, ExistingFolderUnloadsWithoutAsking) {
  for (const std::string& text : {kDocs, kDocs + "\\"}) {
    SettingsWorld w;
    w.Load();
    w.form.UserEditText1(text);
    EXPECT_TRUE(w.form.Command1Click(w.platform)) << text;
    EXPECT_TRUE(w.platform.log.empty());
  }
}

// For a missing folder, Yes returns false so the window stays, and No returns true. In both cases
// the field keeps the typed text.
TEST(OkButtonTest, MissingFolderAsksAndYesKeepsTheWindow) {
  const std::string question = "message yesno A pasta especificada não existe\r\nDeseja especificar outra pasta?";
  struct Case {
    MsgAnswer answer;
    bool unload;
  };
  for (Case c : {Case{MsgAnswer::Yes, false}, Case{MsgAnswer::No, true}}) {
    SettingsWorld w;
    w.Load();
    w.form.UserEditText1("D:\\Sumiu");
    w.platform.answers = {c.answer};
    EXPECT_EQ(w.form.Command1Click(w.platform), c.unload);
    EXPECT_EQ(w.platform.log, std::vector<std::string>{question});
    EXPECT_EQ(w.form.Text1(), "D:\\Sumiu");
  }
}

// Answering No does not correct the folder: closing afterwards saves the missing path as typed.
TEST(OkButtonTest, NoThenCloseSavesTheMissingFolder) {
  SettingsWorld w;
  w.Load();
  w.form.UserEditText1("D:\\Sumiu");
  w.platform.answers = {MsgAnswer::No};
  ASSERT_TRUE(w.form.Command1Click(w.platform));
  w.form.Form1QueryUnload(w.platform, w.process);
  EXPECT_EQ(w.Get("Pasta"), "D:\\Sumiu");
  EXPECT_EQ(w.platform.log.size(), 8u);  // the question, then seven keys
}

// OPTTrocar only counts as a change when the index differs and lies in 1..3. Re-selecting 2 or
// asking for 7 adds no focus attempt, and exactly one option stays set.
TEST(IntervalPageTest, SelectingAnOptionMovesTheFocusOnlyWhenItChanges) {
  SettingsWorld w;
  w.Load();
  int tries = w.focusTries;
  w.form.UserClickOPTTrocar(2);
  EXPECT_EQ(w.form.SelectedOptTrocar(), 2);
  EXPECT_EQ(w.focusTries, tries + 1);
  w.form.UserClickOPTTrocar(2);
  w.form.UserClickOPTTrocar(7);
  EXPECT_EQ(w.focusTries, tries + 1);
  EXPECT_EQ(w.form.SelectedOptTrocar(), 2);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(w.form.OPTTrocar(i), i == 2);
}

}  // namespace
}  // namespace vistrel::testing
