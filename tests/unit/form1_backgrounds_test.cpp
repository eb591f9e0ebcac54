/*
 * Tests the backgrounds page of Form1Model: the ChkBorda option, the nine Check1 texture boxes and
 * the two hover previews. Each fixture test stores Borda and Texturas, loads them, opens the
 * window and the page, and then clears the trace. Its checks then cover which reactions ran, in
 * what order, and how often the focus was moved. The last test drives the model directly through
 * its setters to show when a change runs a reaction.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/settings_fixture.h"

namespace vistrel::testing {
namespace {

class BackgroundsPageTest : public ::testing::Test {
 protected:
  // Load has to run before the window setup and the page switch. Clearing trace and focusTries
  // afterwards means the checks see only what the test does next.
  void Open(const std::string& borda, const std::string& texturas) {
    w.Set("Borda", borda);
    w.Set("Texturas", texturas);
    w.Load();
    w.form.RunWindowSetup(1);
    w.form.LbMenuClick(3);
    w.trace.clear();
    w.focusTries = 0;
  }
  // The nine boxes and both preview images follow the option: all enabled and visible when it is
  // on, none when it is off.
  void ExpectBoxesEnabled(bool on) {
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(w.form.Check1(n).enabled, on) << n;
    EXPECT_EQ(w.form.Image7().visible, on);
    EXPECT_EQ(w.form.Image10().visible, on);
  }
  SettingsWorld w;
  Form1Model& f = w.form;
};

TEST_F(BackgroundsPageTest, TurningTheOptionOnTicksAllNineInsideItsReaction) {
  Open("False", ",2,5,");
  ExpectBoxesEnabled(false);
  EXPECT_EQ(w.TickedTextures(), (std::vector<int>{2, 5}));
  EXPECT_EQ(f.Image7().picture, PictureId::Texture1);  // hidden, not emptied

  // Boxes 2 and 5 were already ticked, so only the other seven run a Click reaction, each nested
  // inside the option's reaction and before ExibeWiew and the focus move.
  f.UserClickChkBorda();
  EXPECT_EQ(f.ChkBorda().value, 1);
  EXPECT_EQ(w.TickedTextures(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ExpectBoxesEnabled(true);
  // Each box that changed ran its reaction inside, before the layout.
  const std::vector<std::string> expected = {
      "ChkBorda Click", "Check1 Click 1", "Check1 Click 3", "Check1 Click 4", "Check1 Click 6",
      "Check1 Click 7", "Check1 Click 8", "Check1 Click 9", "ExibeWiew",      "focus"};
  EXPECT_EQ(w.trace, expected);
}

TEST_F(BackgroundsPageTest, UntickingTheLastTextureTurnsTheOptionOff) {
  Open("True", ",2,");
  // Unticking the only ticked box runs its own reaction first. That reaction switches the option
  // off, and the layout and a single focus move follow.
  f.UserClickCheck1(2);
  EXPECT_EQ(f.ChkBorda().value, 0);
  EXPECT_TRUE(w.TickedTextures().empty());
  ExpectBoxesEnabled(false);
  const std::vector<std::string> expected = {"Check1 Click 2", "ChkBorda Click", "ExibeWiew", "focus"};
  EXPECT_EQ(w.trace, expected);
  EXPECT_EQ(w.focusTries, 1);

  f.UserClickChkBorda();
  EXPECT_EQ(w.TickedTextures(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ExpectBoxesEnabled(true);
}

TEST_F(BackgroundsPageTest, OffThenOnTicksAllNineWhateverWasTicked) {
  Open("True", ",3,");
  // Switching off keeps box 3 ticked and disabled boxes ignore clicks. Switching on again ticks
  // all nine regardless of what was ticked.
  f.UserClickChkBorda();
  EXPECT_EQ(w.TickedTextures(), (std::vector<int>{3}));  // kept while off
  ExpectBoxesEnabled(false);
  f.UserClickCheck1(3);  // disabled: no effect
  EXPECT_EQ(w.TickedTextures(), (std::vector<int>{3}));
  f.UserClickChkBorda();
  EXPECT_EQ(w.TickedTextures().size(), 9u);
}

TEST_F(BackgroundsPageTest, TickingABoxWithOthersTickedChangesNothingElse) {
  Open("True", ",1,");
  // With box 1 still ticked, ticking 7 runs only its own reaction. Unticking 1 afterwards leaves 7
  // ticked, so the option stays on.
  f.UserClickCheck1(7);
  EXPECT_EQ(w.trace, std::vector<std::string>{"Check1 Click 7"});
  EXPECT_EQ(w.focusTries, 0);  // the boxes do not move the focus
  f.UserClickCheck1(1);
  EXPECT_EQ(f.ChkBorda().value, 1);
  EXPECT_EQ(w.TickedTextures(), std::vector<int>{7});
}

TEST_F(BackgroundsPageTest, HoverPutsTheTextureIntoBothPreviews) {
  Open("True", ",1,");
  f.UserMouseMoveImage8(7);  // its box is unticked: shown all the same
  EXPECT_EQ(f.Image7().picture, PictureId::Texture7);
  EXPECT_EQ(f.Image10().picture, PictureId::Texture7);
  EXPECT_EQ(f.LastHoverTexture(), 7);
  // Moving within the same thumbnail replaces nothing.
  f.UserMouseMoveImage8(7);
  f.UserMouseMoveImage8(7);
  EXPECT_EQ(w.trace, std::vector<std::string>{"Image8 MouseMove 7"});
  // Bad indexes are ignored.
  f.UserMouseMoveImage8(0);
  f.UserMouseMoveImage8(10);
  EXPECT_EQ(f.LastHoverTexture(), 7);
  EXPECT_EQ(f.Image7().picture, PictureId::Texture7);
}

TEST_F(BackgroundsPageTest, HoverRightAfterOpeningSetsTextureOneAgain) {
  Open("True", ",1,");
  // Right after opening, a hover on thumbnail 1 still runs its reaction and records 1, even though
  // the preview already showed texture 1.
  f.UserMouseMoveImage8(1);
  EXPECT_EQ(w.trace, std::vector<std::string>{"Image8 MouseMove 1"});
  EXPECT_EQ(f.Image7().picture, PictureId::Texture1);
  EXPECT_EQ(f.LastHoverTexture(), 1);
}

TEST_F(BackgroundsPageTest, HoverWithTheOptionOffChangesNothing) {
  Open("False", ",1,");
  // With the option off, a hover changes neither preview, and the remembered thumbnail stays 0.
  f.UserMouseMoveImage8(5);
  EXPECT_EQ(f.Image7().picture, PictureId::Texture1);
  EXPECT_EQ(f.Image10().picture, PictureId::Texture1);
  EXPECT_EQ(f.LastHoverTexture(), 0);
  // Turned on, the last hover is still unknown: texture 5 goes in at once.
  f.UserClickChkBorda();
  f.UserMouseMoveImage8(5);
  EXPECT_EQ(f.Image10().picture, PictureId::Texture5);
}

TEST(BackgroundsModelTest, CodeSettingTheOptionRunsItsReactionOnceOnAChange) {
  Form1Model f;
  std::vector<std::string> trace;
  f.Trace = [&trace](std::string_view s) { trace.emplace_back(s); };
  // A fresh model starts with the option ticked, so setting 1 is no change and runs no reaction.
  // The second 0 is likewise no change.
  f.SetChkBorda(1);  // designed ticked
  EXPECT_TRUE(trace.empty());
  f.SetChkBorda(0);
  f.SetChkBorda(0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "ChkBorda Click"), 1);
  // Indexes 0 and 10 lie outside the nine boxes. After setting 10, that index reads as unticked
  // and invisible.
  f.SetCheck1(0, 1);
  f.SetCheck1(10, 1);
  EXPECT_EQ(f.Check1(10).value, 0);
  EXPECT_FALSE(f.Check1(10).visible);
}

}  // namespace
}  // namespace vistrel::testing
