/*
 * Tests the Position page of Form1Model on a loaded, shown window with a counting focus hook.
 * HabilitaChecks decides from the selected option and CheckP which boxes show. ExibeWiew lays the
 * sample Image2, or the tiled ImgLL, into the 2325 x 1680 screen area. CheckSombra swaps the
 * sample picture, but only while Centre is chosen. User clicks and setters trigger reactions only
 * on a real change and only for visible boxes.
 */
#include <gtest/gtest.h>

#include "tests/unit/settings_fixture.h"

namespace vistrel::testing {
namespace {

// A loaded window (defaults), shown: the focus now takes.
class PositionPageTest : public ::testing::Test {
 protected:
  // Load and then the full set-up, so the window is shown. FocusPicture2 is replaced by a counter
  // that reports success. Focus attempts and the trace are reset last, so each test sees only its
  // own.
  void SetUp() override {
    w.Load();
    w.form.RunWindowSetup(1);
    w.form.FocusPicture2 = [this] {
      ++w.focusTries;
      return true;
    };
    w.focusTries = 0;
    w.trace.clear();
  }
  SettingsWorld w;
  // w is declared before f, so w is already constructed when this reference binds to its form.
  Form1Model& f = w.form;
};

TEST_F(PositionPageTest, HabilitaChecksVisibilityTable) {
  struct Case {
    int opt;
    int checkP;
    bool sombra, cmdBorda, proporcoes;
  };
  // Centre shows the shadow box and CmdBorda. Tile shows none of the three. Stretch shows CheckP,
  // and shows CmdBorda only while CheckP is ticked.
  const Case cases[] = {{1, 0, true, true, false},  {1, 1, true, true, false},
                        {2, 0, false, false, false}, {2, 1, false, false, false},
                        {3, 0, false, false, true},  {3, 1, false, true, true}};
  for (const Case& c : cases) {
    f.SelectOpt(c.opt);
    f.SetCheckP(c.checkP);
    f.HabilitaChecks();
    EXPECT_EQ(f.CheckSombra().visible, c.sombra) << c.opt << "/" << c.checkP;
    EXPECT_EQ(f.CmdBordaVisible(), c.cmdBorda) << c.opt << "/" << c.checkP;
    EXPECT_EQ(f.CheckP().visible, c.proporcoes) << c.opt << "/" << c.checkP;
    EXPECT_EQ(f.CheckP().value, c.checkP);  // hiding keeps the value
  }
}

TEST_F(PositionPageTest, ExibeWiewLayouts) {
  // Centre.
  f.UserClickOpt(1);
  EXPECT_FALSE(f.Image2().stretch);
  EXPECT_FLOAT_EQ(f.Image2().width, 990);
  EXPECT_FLOAT_EQ(f.Image2().height, 1230);
  // Centring at natural size: left is (2325 - 990) / 2 = 667.5 and top is (1680 - 1230) / 2 = 225.
  EXPECT_FLOAT_EQ(f.Image2().left, 667.5f);
  EXPECT_FLOAT_EQ(f.Image2().top, 225);
  EXPECT_TRUE(f.Image2().visible);
  EXPECT_FALSE(f.ImgLL().visible);

  // Tile: the tiled sample from the corner, cut at the bottom.
  f.UserClickOpt(2);
  EXPECT_FALSE(f.Image2().visible);
  EXPECT_TRUE(f.ImgLL().visible);
  EXPECT_FLOAT_EQ(f.ImgLL().left, 0);
  EXPECT_FLOAT_EQ(f.ImgLL().top, 0);
  EXPECT_FLOAT_EQ(f.ImgLL().width, 2325);
  // The tiled sample is 1710 high, taller than the 1680 screen area, so its bottom is cut.
  EXPECT_FLOAT_EQ(f.ImgLL().height, 1710);

  // Stretch without proportions: fills the screen area.
  f.UserClickOpt(3);
  f.UserClickCheckP();  // loaded ticked: untick
  ASSERT_EQ(f.CheckP().value, 0);
  EXPECT_TRUE(f.Image2().stretch);
  EXPECT_FLOAT_EQ(f.Image2().width, 2325);
  EXPECT_FLOAT_EQ(f.Image2().height, 1680);
  EXPECT_FLOAT_EQ(f.Image2().left, 0);
  EXPECT_FLOAT_EQ(f.Image2().top, 0);
  EXPECT_FALSE(f.ImgLL().visible);
  EXPECT_FALSE(f.CmdBordaVisible());

  // Kept proportions: full height, the sample's shape, centred across.
  f.UserClickCheckP();
  EXPECT_TRUE(f.CmdBordaVisible());
  EXPECT_TRUE(f.Image2().stretch);
  EXPECT_FLOAT_EQ(f.Image2().height, 1680);
  // Proportions fill the height: width is 990 * 1680 / 1230 ≈ 1352.2 and left is (2325 - 1352.2) /
  // 2 ≈ 486.4.
  EXPECT_NEAR(f.Image2().width, 990.0f * 1680 / 1230, 0.01f);
  EXPECT_NEAR(f.Image2().width, 1352.2f, 0.05f);
  EXPECT_NEAR(f.Image2().left, 486.4f, 0.05f);
  EXPECT_FLOAT_EQ(f.Image2().top, 0);

  // The same layout however often it is worked out.
  f.ExibeWiew();
  f.ExibeWiew();
  EXPECT_NEAR(f.Image2().width, 1352.2f, 0.05f);

  // Back to centre: the natural size again.
  f.UserClickOpt(1);
  EXPECT_FALSE(f.Image2().stretch);
  EXPECT_FLOAT_EQ(f.Image2().width, 990);
  EXPECT_FLOAT_EQ(f.Image2().height, 1230);
  EXPECT_FLOAT_EQ(f.Image2().left, 667.5f);
  EXPECT_FLOAT_EQ(f.Image2().top, 225);
}

// Ticking the shadow puts ShadowSample in both Image2 and Image9. Leaving Centre hides the box and
// shows PlainSample while keeping the tick, and returning to Centre brings the shadow back.
TEST_F(PositionPageTest, InnerShadowFollowsTheCentrePosition) {
  f.UserClickCheckSombra();
  EXPECT_TRUE(f.ShadowPreview());
  EXPECT_EQ(f.Image2().picture, PictureId::ShadowSample);
  EXPECT_EQ(f.Image9().picture, PictureId::ShadowSample);

  f.UserClickOpt(3);
  EXPECT_FALSE(f.ShadowPreview());
  EXPECT_EQ(f.Image2().picture, PictureId::PlainSample);
  EXPECT_EQ(f.Image9().picture, PictureId::PlainSample);
  EXPECT_EQ(f.CheckSombra().value, 1);
  EXPECT_FALSE(f.CheckSombra().visible);
  // A swapped sample keeps the stretched layout.
  EXPECT_NEAR(f.Image2().width, 1352.2f, 0.05f);

  f.UserClickOpt(1);
  EXPECT_TRUE(f.ShadowPreview());
  EXPECT_EQ(f.Image2().picture, PictureId::ShadowSample);
  EXPECT_EQ(f.Image9().picture, PictureId::ShadowSample);
  EXPECT_FLOAT_EQ(f.Image9().width, 990);
}

// The shadow box is the only one that makes no focus attempt. Each option or CheckP change makes
// exactly one.
TEST_F(PositionPageTest, OnlyInnerShadowKeepsTheFocus) {
  f.UserClickCheckSombra();
  EXPECT_EQ(w.focusTries, 0);
  EXPECT_EQ(w.trace, (std::vector<std::string>{"CheckSombra Click", "sample choice"}));
  f.UserClickOpt(3);
  EXPECT_EQ(w.focusTries, 1);
  f.UserClickCheckP();
  EXPECT_EQ(w.focusTries, 2);
}

// Setting the current value, or an option outside 1..3, traces nothing. Any non-zero shadow value
// is stored as 1.
TEST_F(PositionPageTest, ReactionsRunOnlyOnAChange) {
  f.SelectOpt(1);        // already selected
  f.SetCheckP(1);        // already ticked
  f.SetCheckSombra(0);   // already unticked
  f.SetCheckSombra(0);
  f.SelectOpt(4);        // no such option
  f.SelectOpt(0);
  EXPECT_TRUE(w.trace.empty());
  f.SetCheckSombra(5);   // any non-zero ticks
  EXPECT_EQ(f.CheckSombra().value, 1);
  EXPECT_EQ(w.trace.front(), "CheckSombra Click");
}

// After choosing Tile, both boxes are hidden, so user clicks on them are ignored and their values
// stay.
TEST_F(PositionPageTest, HiddenBoxesTakeNoUserClick) {
  f.UserClickOpt(2);
  w.trace.clear();
  f.UserClickCheckP();
  f.UserClickCheckSombra();
  EXPECT_TRUE(w.trace.empty());
  EXPECT_EQ(f.CheckP().value, 1);
  EXPECT_EQ(f.CheckSombra().value, 0);
}

// Unticking ChkBorda hides the texture layer, but the kept-proportions layout is still worked out
// and the screen colour shows.
TEST_F(PositionPageTest, KeptProportionsWithBackgroundOffStillLaysOut) {
  f.UserClickOpt(3);
  f.UserClickChkBorda();
  EXPECT_FALSE(f.Image7().visible);
  EXPECT_NEAR(f.Image2().left, 486.4f, 0.05f);
  EXPECT_EQ(f.Picture4BackColor(), kPreviewScreenColour);
}

}  // namespace
}  // namespace vistrel::testing
