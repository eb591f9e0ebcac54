// The settings file as Windows' profile functions write it: the seven keys in
// their order and form, byte for byte, and read back into the same settings,
// under an English and a Portuguese Windows.
#include <gtest/gtest.h>

#include "platform/platform_win32.h"
#include "settings/config.h"
#include "tests/win32/test_support_win32.h"
#include "window/form1_model.h"
#include "window/form1_settings.h"

namespace vistrel::testing {
namespace {

bool PortugueseWindows() { return PRIMARYLANGID(GetUserDefaultLangID()) == LANG_PORTUGUESE; }

// The Portuguese run must really be under a Portuguese Windows, or the two
// runs would test the same words.
TEST(SettingsFileLocale, WindowsFollowsTheLocaleOfTheRun) {
  char lang[64] = {};
  GetEnvironmentVariableA("LANG", lang, sizeof lang);
  EXPECT_EQ(PortugueseWindows(), std::string(lang).rfind("pt_BR", 0) == 0) << lang;
}

TEST(SettingsFileLocale, SavedByteForByteAndReadBackTheSame) {
  TempFolder folder;
  Win32Platform platform;
  ProcessSettings process;
  process.DataFolder = folder.path() + "\\";

  Form1Model form;
  form.SetText1("C:\\Fotos de f\xC3\xA9rias\\");  // "férias": one byte, E9, in the file
  form.SelectOpt(3);
  form.SelectOptTrocar(2);
  form.SetCheck1(2, 1);
  form.SetCheck1(7, 1);
  form.SetCheckSombra(1);
  form.SetCheckP(0);
  SalvarConfig(platform, form, process);

  const std::string yes = PortugueseWindows() ? "Verdadeiro" : "True";
  const std::string no = PortugueseWindows() ? "Falso" : "False";
  const std::string expected =
      "[Config]\r\n"
      "Pasta=C:\\Fotos de f\xE9rias\\\r\n"
      "Position=3\r\n"
      "Trocar=2\r\n"
      "Borda=" + yes + "\r\n"
      "propor\xE7\xE3o=" + no + "\r\n"
      "CheckSombra=" + yes + "\r\n"
      "Texturas=,2,7,\r\n";
  const std::vector<uint8_t> bytes = ReadBytes(folder.wfile(L"vistrel.ini"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

  // A second close rewrites the keys in place: same file.
  SalvarConfig(platform, form, process);
  const std::vector<uint8_t> again = ReadBytes(folder.wfile(L"vistrel.ini"));
  EXPECT_EQ(std::string(again.begin(), again.end()), expected);

  const ConfigSettings read = ReadConfigSettings(platform, SettingsFilePath(process));
  const ConfigSettings saved = ConfigFromForm(form);
  EXPECT_EQ(read.Pasta, saved.Pasta);
  EXPECT_EQ(read.Position, 3);
  EXPECT_EQ(read.Trocar, 2);
  EXPECT_TRUE(read.Borda);
  EXPECT_FALSE(read.Proporcao);
  EXPECT_TRUE(read.CheckSombra);
  EXPECT_EQ(read.Texturas, saved.Texturas);
}

TEST(SettingsFile, TrocouAndForeignLinesSurviveASave) {
  TempFolder folder;
  const std::string other = "[Config]\r\nTrocou=14/12/2026\r\nPasta=x\r\n[Outra]\r\nchave=1\r\n";
  ASSERT_TRUE(WriteBytes(folder.wfile(L"vistrel.ini"), Bytes(other)));
  Win32Platform platform;
  ProcessSettings process;
  process.DataFolder = folder.path() + "\\";
  Form1Model form;
  form.SetText1("C:\\");
  form.SelectOpt(1);
  form.SelectOptTrocar(1);
  SalvarConfig(platform, form, process);
  EXPECT_EQ(platform.GetIniString("Config", "Trocou", "", SettingsFilePath(process)), "14/12/2026");
  EXPECT_EQ(platform.GetIniString("Outra", "chave", "", SettingsFilePath(process)), "1");
  EXPECT_EQ(platform.GetIniString("Config", "Pasta", "", SettingsFilePath(process)), "C:\\");
}

}  // namespace
}  // namespace vistrel::testing
