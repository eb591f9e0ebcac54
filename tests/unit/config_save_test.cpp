/*
 * Checks what SalvarConfig writes from a loaded form. Each test builds a SettingsWorld, runs Load
 * so the form holds settings, optionally plays user clicks, then passes the platform, form and
 * process state to SalvarConfig. It then reads back the platform's write log and stored values.
 * Load has to come first because the saved values are taken from the form's controls. The
 * round-trip suite copies one world's saved platform into a second world, loads it there, and
 * compares the two forms control by control.
 */
#include <gtest/gtest.h>

#include "tests/unit/settings_fixture.h"

namespace vistrel::testing {
namespace {

// With nothing stored beforehand, Load puts defaults in the form. SalvarConfig then writes seven
// keys in a fixed order: the documents folder with a trailing backslash, both positions at 1, both
// options ticked, the shadow unticked, and textures one to six.
TEST(SalvarConfigTest, WritesTheSevenKeysInOrder) {
  SettingsWorld w;
  w.Load();
  SalvarConfig(w.platform, w.form, w.process);
  const std::vector<std::string> expected = {
      "ini Pasta=" + kDocs + "\\", "ini Position=1",        "ini Trocar=1",
      "ini Borda=True",            "ini " + kProporcaoKey + "=True", "ini CheckSombra=False",
      "ini Texturas=,1,2,3,4,5,6,"};
  // The log keeps every write attempt, so an extra, missing or reordered key fails here. Booleans
  // are spelled by the platform's BoolText, which defaults to True and False.
  EXPECT_EQ(w.platform.log, expected);
  EXPECT_EQ(w.Get("Position"), "1");  // into DataFolder's vistrel.ini
}

TEST(SalvarConfigTest, WritesTheUsersChangesAndTheSystemsWords) {
  SettingsWorld w;
  // Changing the platform's words shows that booleans are written in the system's spelling rather
  // than fixed English words.
  w.platform.trueText = "Verdadeiro";
  w.platform.falseText = "Falso";
  // Trocou is stored before Load so the final check can show that SalvarConfig never rewrites it.
  w.Set("Trocou", "12/13/2026");
  w.Load();
  // The typed folder has no trailing backslash, and it is saved exactly as typed, with none added.
  w.form.UserEditText1("D:\\Sem barra");
  w.form.UserClickOpt(3);
  w.form.UserClickOPTTrocar(3);
  w.form.UserClickCheckP();  // unticks
  // With the background option off the texture boxes keep their ticks, so Texturas still lists one
  // to six while Borda becomes Falso.
  w.form.UserClickChkBorda();  // background off, boxes keep their ticks
  SalvarConfig(w.platform, w.form, w.process);
  const std::vector<std::string> expected = {
      "ini Pasta=D:\\Sem barra",       "ini Position=3",           "ini Trocar=3",
      "ini Borda=Falso",               "ini " + kProporcaoKey + "=Falso", "ini CheckSombra=Falso",
      "ini Texturas=,1,2,3,4,5,6,"};
  // Each value comes from the form as the user left it, and every boolean is spelled with the
  // platform's words.
  EXPECT_EQ(w.platform.log, expected);
  // The process-wide copies keep the loaded values; "Trocou" is left alone.
  EXPECT_EQ(w.process.Position, 1);
  EXPECT_EQ(w.process.Trocar, 1);
  EXPECT_TRUE(w.process.Borda);
  EXPECT_EQ(w.Get("Trocou"), "12/13/2026");
}

// Texturas is saved as the ticked numbers in ascending order between commas. For example, loading
// ",9," and ticking box 3 saves ",3,9,".
TEST(SalvarConfigTest, TextureListForms) {
  SettingsWorld w;
  w.Set("Texturas", ",9,");
  w.Load();
  w.form.UserClickCheck1(3);
  SalvarConfig(w.platform, w.form, w.process);
  EXPECT_EQ(w.Get("Texturas"), ",3,9,");

  // No texture ticked: the background option cannot stay on through the
  // page, so the list is "," only when loaded so.
  SettingsWorld none;
  // An empty list "," is loaded with the default Borda of True, and nothing is clicked, so both
  // come back as loaded.
  none.Set("Texturas", ",");
  none.Load();
  SalvarConfig(none.platform, none.form, none.process);
  EXPECT_EQ(none.Get("Texturas"), ",");
  EXPECT_EQ(none.Get("Borda"), "True");
}

// WriteIniString logs before it checks unwritablePaths. All seven attempts therefore still appear,
// while the file's Config section stays empty and the call returns normally.
TEST(SalvarConfigTest, UnwritableFileIsIgnored) {
  SettingsWorld w;
  w.Load();
  w.platform.unwritablePaths.insert(kIni);
  SalvarConfig(w.platform, w.form, w.process);
  EXPECT_EQ(w.platform.log.size(), 7u);
  EXPECT_TRUE(w.platform.ini[FakePlatform::IniKey(kIni, "Config")].empty());
}

// One stored setup: the keys placed in the settings file before the first Load, and the platform's
// words for true and false.
struct RoundTripCase {
  std::map<std::string, std::string> keys;
  std::string trueText, falseText;
};

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// What one close writes loads back into the same control states.
TEST_P(RoundTripTest, SaveThenLoadGivesTheSameControls) {
  const RoundTripCase& c = GetParam();
  const std::string fotos = "D:\\Fotos";
  SettingsWorld first;
  // The folder is registered as existing so that FolderExists reports it when a stored Pasta names
  // it.
  first.platform.folders.insert(fotos);
  first.platform.trueText = c.trueText;
  first.platform.falseText = c.falseText;
  for (const auto& [k, v] : c.keys) first.Set(k, v);
  first.Load();
  SalvarConfig(first.platform, first.form, first.process);

  SettingsWorld second;
  // Copying the whole platform carries over the settings file as saved, the folder set and the
  // boolean words. Clearing the log leaves only the second world's own calls.
  second.platform = first.platform;
  second.platform.log.clear();
  second.Load();

  const Form1Model& a = first.form;
  const Form1Model& b = second.form;
  EXPECT_EQ(b.Text1(), a.Text1());
  EXPECT_EQ(b.SelectedOpt(), a.SelectedOpt());
  EXPECT_EQ(b.SelectedOptTrocar(), a.SelectedOptTrocar());
  EXPECT_EQ(b.ChkBorda().value, a.ChkBorda().value);
  EXPECT_EQ(b.CheckP().value, a.CheckP().value);
  EXPECT_EQ(b.CheckP().visible, a.CheckP().visible);
  EXPECT_EQ(b.CheckSombra().value, a.CheckSombra().value);
  EXPECT_EQ(b.CheckSombra().visible, a.CheckSombra().visible);
  EXPECT_EQ(b.CmdBordaVisible(), a.CmdBordaVisible());
  EXPECT_EQ(second.TickedTextures(), first.TickedTextures());
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(b.Check1(n).enabled, a.Check1(n).enabled);
  EXPECT_EQ(b.ShadowPreview(), a.ShadowPreview());
  EXPECT_EQ(b.Image2().picture, a.Image2().picture);
  EXPECT_FLOAT_EQ(b.Image2().width, a.Image2().width);
  EXPECT_FLOAT_EQ(b.Image2().left, a.Image2().left);
  EXPECT_EQ(b.Image7().visible, a.Image7().visible);
}

// The cases are: default worlds in two spellings; all seven keys set, including a list without
// edge commas; an empty texture list with a lowercase word; a list of the three highest textures;
// and platform words that differ from the stored ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTripTest,
    ::testing::Values(
        RoundTripCase{{}, "True", "False"},
        RoundTripCase{{}, "Verdadeiro", "Falso"},
        RoundTripCase{{{"Pasta", "D:\\Fotos"},
                       {"Position", "3"},
                       {"Trocar", "2"},
                       {"Borda", "False"},
                       {"proporção", "False"},
                       {"CheckSombra", "True"},
                       {"Texturas", "2,5,9"}},
                      "Verdadeiro",
                      "Falso"},
        RoundTripCase{{{"Position", "1"}, {"CheckSombra", "verdadeiro"}, {"Texturas", ","}, {"Trocar", "3"}},
                      "True",
                      "False"},
        RoundTripCase{{{"Position", "2"}, {"Texturas", ",7,8,9,"}}, "True", "False"},
        // Words that TextToBool does not know: the ticks must still survive.
        RoundTripCase{{{"Borda", "True"}, {"proporção", "True"}, {"CheckSombra", "True"}},
                      "Wahr",
                      "Falsch"},
        RoundTripCase{{{"Borda", "False"}, {"proporção", "True"}, {"CheckSombra", "False"}},
                      "Vrai",
                      "Faux"}));

}  // namespace
}  // namespace vistrel::testing
