/*
 * Tests the folder button Command2 on a loaded SettingsWorld. A stubbed ChooseFolder returns the
 * chosen path, or "" for Cancel, and records what it was asked. platform.pictureLists decides
 * which folders hold pictures. Each case checks the field Text1, the platform log of listings and
 * messages, and the event trace. It then closes through Form1QueryUnload to confirm that the
 * field's text is what gets saved under "Pasta".
 */
#include <gtest/gtest.h>

#include "tests/unit/settings_fixture.h"

namespace vistrel::testing {
namespace {

// The expected warning, compared byte for byte with the log entry after its "message ok " prefix.
const std::string kNoPictures =
    "N\xC3\xA3o h\xC3\xA1 arquivos de imagem na pasta especificada.\r\r"
    "Voc\xC3\xAA deve copiar arquivos de imagem para esta pasta ou selecionar uma pasta que "
    "contenha arquivos de imagem para que o Vistrel possa funcionar";

TEST(FolderChooserTest, TheChoiceGoesIntoTheFieldWithAWarningWhenNoPictureIsThere) {
  struct Case {
    std::string chosen;  // what the chooser answers; "" is Cancel
    std::vector<std::string> pictures;
    std::string field;  // Text1 afterwards
    bool warned;
  };
  // Cancel keeps the old field and lists nothing. An empty folder is taken but warns. A folder
  // with pictures is taken silently.
  const Case cases[] = {
      {"", {}, "D:\\Fotos\\", false},
      {"C:\\", {}, "C:\\", true},
      {"C:\\Imagens", {"praia.jpg"}, "C:\\Imagens", false},
      {"C:\\Imagens\\PNG", {}, "C:\\Imagens\\PNG", true},  // only files of other types
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    SettingsWorld w;
    w.Load();
    w.form.SetText1("D:\\Fotos\\");
    // Only non-empty lists are registered, so a chosen folder missing from pictureLists reads as
    // holding no pictures.
    if (!c.pictures.empty()) w.platform.pictureLists[c.chosen] = c.pictures;
    std::vector<std::string> asked;
    w.form.ChooseFolder = [&](const std::string& initial, const std::string& title) {
      asked = {initial, title};
      return c.chosen;
    };
    // Load's own log and trace entries are cleared so that only the click's entries are compared.
    w.platform.log.clear();
    w.trace.clear();

    w.form.UserClickCommand2(w.platform);
    // Always opens on the first drive's root, whatever the field holds.
    EXPECT_EQ(asked, (std::vector<std::string>{"c:\\", "Pastas"}));
    EXPECT_EQ(w.form.Text1(), c.field);
    std::vector<std::string> expected;
    // Any non-empty answer is listed once, and the warning follows only when that listing was
    // empty.
    if (!c.chosen.empty()) expected.push_back("list " + c.chosen);
    if (c.warned) expected.push_back("message ok " + kNoPictures);
    EXPECT_EQ(w.platform.log, expected);
    // The focus stays where it was.
    EXPECT_EQ(w.trace, std::vector<std::string>{"Command2 Click"});

    // Closing stores whatever Text1 ended as, whether the kept text or the choice.
    w.form.Form1QueryUnload(w.platform, w.process);
    EXPECT_EQ(w.Get("Pasta"), c.field);
  }
}

// With no ChooseFolder set, the click changes neither the field nor the log.
TEST(FolderChooserTest, WithoutAChooserNothingIsChosen) {
  SettingsWorld w;
  w.Load();
  w.form.SetText1("D:\\Fotos");
  w.platform.log.clear();
  w.form.UserClickCommand2(w.platform);
  EXPECT_EQ(w.form.Text1(), "D:\\Fotos");
  EXPECT_TRUE(w.platform.log.empty());
}

}  // namespace
}  // namespace vistrel::testing
