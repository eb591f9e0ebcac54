#include <gtest/gtest.h>

#include "tests/unit/settings_fixture.h"

namespace vistrel::testing {
namespace {

const std::string kDefaultFolder = kDefaultPasta;

TEST(GetConfigTest, NoSettingsFileLoadsEveryDefault) {
  SettingsWorld w;
  w.platform.folders.insert(kDefaultFolder);
  w.platform.screenW = 1280;
  w.platform.screenH = 1024;
  w.Load();

  EXPECT_EQ(w.process.ScreenArea.Left, 0);
  EXPECT_EQ(w.process.ScreenArea.Top, 0);
  EXPECT_EQ(w.process.ScreenArea.Width, 19200);
  EXPECT_EQ(w.process.ScreenArea.Height, 15360);
  EXPECT_EQ(w.process.DataFolder, kDocs + "\\");
  EXPECT_EQ(SettingsFilePath(w.process), kIni);
  EXPECT_EQ(w.process.Position, 1);
  EXPECT_EQ(w.process.Trocar, 1);
  EXPECT_TRUE(w.process.Borda);
  EXPECT_TRUE(w.process.Proporcao);

  const Form1Model& f = w.form;
  EXPECT_EQ(f.Text1(), kDefaultFolder + "\\");
  EXPECT_EQ(f.SelectedOpt(), 1);
  EXPECT_EQ(f.SelectedOptTrocar(), 1);
  EXPECT_EQ(f.ChkBorda().value, 1);
  EXPECT_EQ(f.CheckP().value, 1);
  EXPECT_EQ(f.CheckSombra().value, 0);
  EXPECT_EQ(w.TickedTextures(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(f.Check1(n).enabled) << n;
  EXPECT_TRUE(f.Image7().visible);
  EXPECT_TRUE(f.Image10().visible);
  EXPECT_FALSE(f.ShadowPreview());
  EXPECT_EQ(f.Image2().picture, PictureId::PlainSample);
  EXPECT_EQ(f.Image9().picture, PictureId::PlainSample);
  EXPECT_EQ(f.Picture4BackColor(), 0x00984E00);
  EXPECT_EQ(f.Picture6BackColor(), 0x00984E00);
  // Centre: "Sombra interna" and the button shown, keep-proportions hidden
  // though ticked; the sample centred at its natural size.
  EXPECT_TRUE(f.CheckSombra().visible);
  EXPECT_TRUE(f.CmdBordaVisible());
  EXPECT_FALSE(f.CheckP().visible);
  EXPECT_FLOAT_EQ(f.Image2().left, 667.5f);
  EXPECT_FLOAT_EQ(f.Image2().top, 225);
  // Loading wrote nothing.
  EXPECT_TRUE(w.platform.log.empty());
}

TEST(GetConfigTest, LoadingRunsTheReactionsOfChangedControlsInOrder) {
  SettingsWorld w;
  w.Set("CheckSombra", "True");
  w.Set("Texturas", ",2,");
  w.Set("Position", "3");
  w.Set("Trocar", "2");
  w.Load();
  const std::vector<std::string> expected = {
      "CheckSombra Click", "sample choice",                           // no option yet
      "Opt Click 3", "HabilitaChecks", "ExibeWiew", "sample choice", "focus",
      "OPTTrocar Click 2", "focus",
      "sample choice",                                                 // loading's own
      "Check1 Click 2",                                                // finds a tick
      "CheckP Click", "HabilitaChecks", "ExibeWiew", "focus"};         // Borda true: nothing
  EXPECT_EQ(w.trace, expected);
  EXPECT_EQ(w.focusTries, 3);  // each failed and was ignored
}

TEST(GetConfigTest, ControlsAlreadyHoldingTheValueRunNothing) {
  SettingsWorld w;
  w.Set("Texturas", ",");
  w.Set("proporção", "False");
  w.Load();
  const std::vector<std::string> expected = {"Opt Click 1", "HabilitaChecks", "ExibeWiew",
                                             "sample choice", "focus", "OPTTrocar Click 1",
                                             "focus", "sample choice"};
  EXPECT_EQ(w.trace, expected);
  // Background stays on with no texture ticked.
  EXPECT_EQ(w.form.ChkBorda().value, 1);
  EXPECT_TRUE(w.TickedTextures().empty());
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(w.form.Check1(n).enabled);
}

TEST(GetConfigTest, EmptyValuesReadAsDefaults) {
  SettingsWorld w;
  w.platform.folders.insert(kDefaultFolder);
  for (const char* key : {"Pasta", "Position", "Trocar", "Borda", "proporção", "CheckSombra", "Texturas"})
    w.Set(key, "");
  w.Load();
  EXPECT_EQ(w.form.Text1(), kDefaultFolder + "\\");
  EXPECT_EQ(w.form.SelectedOpt(), 1);
  EXPECT_EQ(w.form.SelectedOptTrocar(), 1);
  EXPECT_EQ(w.form.ChkBorda().value, 1);
  EXPECT_EQ(w.form.CheckP().value, 1);
  EXPECT_EQ(w.form.CheckSombra().value, 0);
  EXPECT_EQ(w.TickedTextures(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

struct TexturasCase {
  std::string value;
  std::vector<int> ticked;
};

class TexturasLoadTest : public ::testing::TestWithParam<TexturasCase> {};

TEST_P(TexturasLoadTest, TicksTheListedBoxes) {
  SettingsWorld w;
  w.Set("Texturas", GetParam().value);
  w.Load();
  EXPECT_EQ(w.TickedTextures(), GetParam().ticked) << '"' << GetParam().value << '"';
  EXPECT_EQ(w.form.ChkBorda().value, 1);  // Borda true keeps the option on
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TexturasLoadTest,
    ::testing::Values(
        TexturasCase{",", {}},
        TexturasCase{",,", {}},
        TexturasCase{",7,,1,2,", {7}},               // an empty field ends the list
        TexturasCase{"2,5", {2, 5}},                 // no outer commas
        TexturasCase{",2,5", {2, 5}},
        TexturasCase{"2,5,", {2, 5}},
        TexturasCase{",9,8,7,", {7, 8, 9}},
        TexturasCase{",3,3,3,", {3}},                // twice ticks once
        TexturasCase{",1,1,1,1,1,1,1,1,1,9,", {1}},  // only nine fields read
        TexturasCase{",1,2,3,4,5,6,7,8,9,", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // Fields naming no texture are skipped and the list goes on.
        TexturasCase{",x,3,0,10,-1, 4 ,99999999999999999999999,7,", {3, 4, 7}},
        TexturasCase{",1.5,+2,2e0,8,", {8}},
        TexturasCase{std::string(300, 'a'), {}},
        TexturasCase{std::string(300, ','), {}}));

struct IndexCase {
  std::string value;
  int16_t loaded;
};

class PositionTrocarLoadTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(PositionTrocarLoadTest, OutOfRangeLoadsAsTheDefault) {
  SettingsWorld w;
  w.Set("Position", GetParam().value);
  w.Set("Trocar", GetParam().value);
  w.Load();
  EXPECT_EQ(w.process.Position, GetParam().loaded);
  EXPECT_EQ(w.process.Trocar, GetParam().loaded);
  EXPECT_EQ(w.form.SelectedOpt(), GetParam().loaded);
  EXPECT_EQ(w.form.SelectedOptTrocar(), GetParam().loaded);
  int selected = 0;
  for (int i = 1; i <= 3; ++i) selected += w.form.Opt(i) + w.form.OPTTrocar(i);
  EXPECT_EQ(selected, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionTrocarLoadTest,
                         ::testing::Values(IndexCase{"1", 1}, IndexCase{"2", 2}, IndexCase{"3", 3},
                                           IndexCase{" 2 ", 2}, IndexCase{"03", 3}, IndexCase{"0", 1},
                                           IndexCase{"4", 1}, IndexCase{"-2", 1}, IndexCase{"2.7", 1},
                                           IndexCase{"dois", 1}, IndexCase{"65538", 1},
                                           IndexCase{"3" + std::string(250, '0'), 1},
                                           IndexCase{std::string(254, '#'), 1}));

TEST(GetConfigTest, BooleanSpellings) {
  struct Case {
    const char* text;
    int ticked;
  };
  const Case cases[] = {{"TRUE", 1},  {"True", 1},  {"true", 1},  {"VERDADEIRO", 1}, {"Verdadeiro", 1},
                        {"False", 0}, {"Falso", 0}, {"1", 0},     {"T", 0},          {"wahr", 0},
                        {" true", 0}, {"-1", 0}};
  for (const Case& c : cases) {
    SettingsWorld w;
    w.Set("Position", "3");  // keep-proportions shown, so its value is plain to see
    w.Set("Borda", c.text);
    w.Set("proporção", c.text);
    w.Set("CheckSombra", c.text);
    w.Load();
    EXPECT_EQ(w.form.ChkBorda().value, c.ticked) << c.text;
    EXPECT_EQ(w.form.CheckP().value, c.ticked) << c.text;
    EXPECT_EQ(w.form.CheckSombra().value, c.ticked) << c.text;
    EXPECT_EQ(w.process.Borda, c.ticked == 1) << c.text;
    EXPECT_EQ(w.process.Proporcao, c.ticked == 1) << c.text;
  }
}

TEST(GetConfigTest, BackgroundOffKeepsTheTicksAndDisablesTheBoxes) {
  SettingsWorld w;
  w.Set("Borda", "False");
  w.Set("Texturas", ",2,5,");
  w.Load();
  EXPECT_EQ(w.form.ChkBorda().value, 0);
  EXPECT_EQ(w.TickedTextures(), (std::vector<int>{2, 5}));
  for (int n = 1; n <= 9; ++n) EXPECT_FALSE(w.form.Check1(n).enabled) << n;
  EXPECT_FALSE(w.form.Image7().visible);
  EXPECT_FALSE(w.form.Image10().visible);
  EXPECT_FALSE(w.process.Borda);
}

TEST(GetConfigTest, StretchWithKeptProportions) {
  SettingsWorld w;
  w.Set("Position", "3");
  w.Set("proporção", "Verdadeiro");
  w.Set("CheckSombra", "True");
  w.Load();
  const Form1Model& f = w.form;
  EXPECT_EQ(f.CheckP().value, 1);
  EXPECT_TRUE(f.CheckP().visible);
  EXPECT_TRUE(f.CmdBordaVisible());
  EXPECT_FALSE(f.CheckSombra().visible);
  EXPECT_EQ(f.CheckSombra().value, 1);  // hidden, still ticked
  EXPECT_FALSE(f.ShadowPreview());
  EXPECT_EQ(f.Image2().picture, PictureId::PlainSample);
  EXPECT_TRUE(f.Image2().stretch);
  EXPECT_FLOAT_EQ(f.Image2().height, 1680);
  EXPECT_NEAR(f.Image2().width, 1352.2f, 0.05f);
  EXPECT_NEAR(f.Image2().left, 486.4f, 0.05f);
  EXPECT_FLOAT_EQ(f.Image2().top, 0);
}

TEST(GetConfigTest, InnerShadowWithCentreShowsTheShadowedSample) {
  SettingsWorld w;
  w.Set("CheckSombra", "true");
  w.Load();
  EXPECT_TRUE(w.form.ShadowPreview());
  EXPECT_EQ(w.form.Image2().picture, PictureId::ShadowSample);
  EXPECT_EQ(w.form.Image9().picture, PictureId::ShadowSample);
}

TEST(GetConfigTest, TiledPositionWithShadowTickedShowsPlainTiles) {
  SettingsWorld w;
  w.Set("CheckSombra", "true");
  w.Set("Position", "2");
  w.Load();
  EXPECT_FALSE(w.form.ShadowPreview());
  EXPECT_EQ(w.form.Image9().picture, PictureId::PlainSample);
  EXPECT_TRUE(w.form.ImgLL().visible);
  EXPECT_FALSE(w.form.Image2().visible);
  EXPECT_FALSE(w.form.CheckSombra().visible);
  EXPECT_FALSE(w.form.CmdBordaVisible());
}

// ---- Folders ----

struct FolderCase {
  const char* name;
  std::vector<std::string> folders;  // besides nothing: documents only when listed
  std::string documents;
  std::string pasta;                 // "" leaves the key out
  std::string myPictures;            // "" leaves the registry value out
  std::string text1;
  std::string dataFolder;
};

class PictureFolderChainTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PictureFolderChainTest, ResolvesTheFolder) {
  const FolderCase& c = GetParam();
  SettingsWorld w;
  w.platform.folders.clear();
  for (const std::string& f : c.folders) w.platform.folders.insert(f);
  w.platform.documents = c.documents;
  if (!c.pasta.empty()) {
    w.platform.ini[FakePlatform::IniKey(c.dataFolder + "vistrel.ini", "Config")]["Pasta"] = c.pasta;
  }
  if (!c.myPictures.empty())
    w.platform.registry[FakePlatform::RegKey(RegRoot::CurrentUser, kShellFoldersKey, "My Pictures")] =
        c.myPictures;
  w.Load();
  EXPECT_EQ(w.form.Text1(), c.text1);
  EXPECT_EQ(w.process.DataFolder, c.dataFolder);
}

const std::string kPics = "C:\\Users\\ana\\Pictures";
const std::string kFotos = "D:\\Fotos";

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureFolderChainTest,
    ::testing::Values(
        FolderCase{"PastaExists", {kDocs, kFotos}, kDocs, kFotos, kPics, kFotos + "\\", kDocs + "\\"},
        FolderCase{"PastaWithBackslash", {kDocs, kFotos}, kDocs, kFotos + "\\", "", kFotos + "\\", kDocs + "\\"},
        FolderCase{"DriveRootOnce", {kDocs, "C:\\"}, kDocs, "C:\\", "", "C:\\", kDocs + "\\"},
        FolderCase{"DefaultPastaExists", {kDocs, kDefaultPasta}, kDocs, "", "", kDefaultFolder + "\\", kDocs + "\\"},
        // "D:\Fotos\a.jpg" is a file: the fake knows no such folder.
        FolderCase{"PastaIsAFile", {kDocs, kFotos, kPics}, kDocs, kFotos + "\\a.jpg", kPics, kPics + "\\", kDocs + "\\"},
        FolderCase{"MissingToMyPictures", {kDocs, kPics}, kDocs, kFotos, kPics, kPics + "\\", kDocs + "\\"},
        FolderCase{"NoRegistryValueToDocuments", {kDocs}, kDocs, kFotos, "", kDocs + "\\", kDocs + "\\"},
        FolderCase{"MyPicturesMissingToDocuments", {kDocs}, kDocs, kFotos, kPics, kDocs + "\\", kDocs + "\\"},
        FolderCase{"NothingExists", {}, kDocs, kFotos, kPics, "C:\\", "C:\\"},
        FolderCase{"NoDocumentsFolderName", {}, "", kFotos, "", "C:\\", "C:\\"},
        FolderCase{"DocumentsWithBackslash", {kDocs + "\\"}, kDocs + "\\", kFotos, "", kDocs + "\\", kDocs + "\\"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(GetConfigTest, MissingDocumentsFolderReadsTheFileInDriveC) {
  SettingsWorld w;
  w.platform.folders.clear();
  w.platform.ini[FakePlatform::IniKey("C:\\vistrel.ini", "Config")]["Position"] = "2";
  w.Load();
  EXPECT_EQ(w.process.DataFolder, "C:\\");
  EXPECT_EQ(SettingsFilePath(w.process), "C:\\vistrel.ini");
  EXPECT_EQ(w.form.SelectedOpt(), 2);
}

TEST(GetConfigTest, HugeScreenSizeDoesNotOverflow) {
  SettingsWorld w;
  w.platform.screenW = 2000000000;
  w.platform.screenH = -5;
  w.Load();
  EXPECT_EQ(w.process.ScreenArea.Width, INT32_MAX);
  EXPECT_EQ(w.process.ScreenArea.Height, 0);
}

}  // namespace
}  // namespace vistrel::testing
