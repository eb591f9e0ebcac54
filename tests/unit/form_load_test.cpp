// The start: the argument text, the dispatch, the roads of the change run,
// and the log-on Run entry.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/form_load.h"
#include "tests/unit/scripted_random.h"
#include "tests/unit/settings_fixture.h"

namespace vistrel::testing {
namespace {

// Picture folder shared by every start test. It is written without a trailing backslash, so the
// tests can check that the form adds one.
const std::string kPics = "C:\\Fotos";
// Full log line expected when the Run value is written to the machine's key. It is used only as a
// prefix through Has.
const std::string kRunEntry = "reg HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\vistrel="
                              "\"C:\\Program Files\\Vistrel\\vistrel.exe\" T";

// True when any log line begins with prefix; rfind with position 0 only matches at the start of a
// line, so a prefix found later inside a line does not count.
bool Has(const std::vector<std::string>& log, const std::string& prefix) {
  return std::any_of(log.begin(), log.end(),
                     [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
}
// Returns the index of the first line that begins with prefix, or log.size() when none does. A
// missing line therefore sorts after every present one in EXPECT_LT.
size_t IndexOf(const std::vector<std::string>& log, const std::string& prefix) {
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].rfind(prefix, 0) == 0) return i;
  return log.size();
}

// Fixture world where the folder lists two names but only b.bmp has pixels, and every Start draws
// from one shared random script.
class StartTest : public ::testing::Test {
 protected:
  SettingsWorld w;
  // With two candidates, 0.5 gives floor(2 * 0.5) = 1, the second name, b.bmp.
  ScriptedRandom random{{0.5f}};

  void SetUp() override {
    w.platform.folders.insert(kPics);
    w.Set("Pasta", kPics);
    w.Set("Position", "2");  // tiled: plain, no texture needed
    // Both spellings of the folder are listed, so the lookup succeeds whether or not the path
    // carries a trailing backslash.
    w.platform.pictureLists[kPics + "\\"] = {"a.jpg", "b.bmp"};
    w.platform.pictureLists[kPics] = {"a.jpg", "b.bmp"};
    // An 8 x 6 picture of a single colour, enough for the plain tiled case.
    w.platform.pictures[kPics + "\\b.bmp"] = Image(8, 6, MakePixel(1, 2, 3));
  }
  StartResult Start(const std::string& args) {
    return Form1Load(w.platform, w.form, w.process, args, &random);
  }
};

// A quoted program name may be followed directly by its arguments. Spaces after the name are
// dropped, trailing ones are kept, and an unclosed quote yields nothing.
TEST(ArgumentText, TakesTheRestAfterTheProgramName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"vistrel.exe T", "T"},
      {"\"C:\\Program Files\\Vistrel\\vistrel.exe\" T", "T"},
      {"\"C:\\Program Files\\Vistrel\\vistrel.exe\"T", "T"},
      {"vistrel.exe", ""},
      {"vistrel.exe   T", "T"},
      {"vistrel.exe T ", "T "},
      {"vistrel.exe T x", "T x"},
      {"\"unclosed T", ""},
      {"", ""},
  };
  for (const auto& [line, args] : cases) EXPECT_EQ(ArgumentText(line), args) << line;
}

TEST(RunEntryText, QuotesTheFullPathAndAddsT) {
  EXPECT_EQ(RunEntryText("C:\\Program Files\\Vistrel\\vistrel.exe"),
            "\"C:\\Program Files\\Vistrel\\vistrel.exe\" T");
  // The extension is always written ".exe".
  EXPECT_EQ(RunEntryText("D:\\APPS\\VISTREL.EXE"), "\"D:\\APPS\\VISTREL.exe\" T");
}

TEST_F(StartTest, OnlyTheExactLetterTTakesTheChangeRun) {
  // Near-misses of "T", including case, doubling, extra words and stray spaces, must all take the
  // normal windowed start.
  for (const std::string args : {"t", "TT", "T x", "", " T", "T "}) {
    // A fresh world for each argument keeps each log separate from the others.
    SettingsWorld fresh;
    const StartResult r = Form1Load(fresh.platform, fresh.form, fresh.process, args, &random);
    EXPECT_FALSE(r.changeRun) << args;
    EXPECT_EQ(r.outcome, StartOutcome::ShowWindow) << args;
    EXPECT_TRUE(Has(fresh.platform.log, kRunEntry)) << args;
    EXPECT_EQ(fresh.form.VisiblePage(), 1) << args;
  }
  // Only the bare "T" ends without showing the window, and it writes no Run key at all.
  const StartResult r = Start("T");
  EXPECT_TRUE(r.changeRun);
  EXPECT_EQ(r.outcome, StartOutcome::Ended);
  EXPECT_FALSE(Has(w.platform.log, "reg HKLM"));
}

TEST_F(StartTest, UserLabelCarriesTheLoggedUser) {
  // The label must be the fixed prefix followed by the user name byte for byte. An empty name
  // leaves the prefix alone.
  w.platform.user = "Jo\xC3\xA3o";
  Start("");
  EXPECT_EQ(w.form.Label1(), "Usu\xC3\xA1rio: Jo\xC3\xA3o");
  w.platform.user = "";
  SettingsWorld fresh;
  fresh.platform.user = "";
  Form1Load(fresh.platform, fresh.form, fresh.process, "", &random);
  EXPECT_EQ(fresh.form.Label1(), "Usu\xC3\xA1rio: ");
}

// After a normal start the entry is in one Run key only, whoever started it.
TEST(RunEntryTest, EndsInOneKeyOnly) {
  const std::string entry = "\"C:\\Program Files\\Vistrel\\vistrel.exe\" T";
  const std::string other = "\"D:\\Velho\\vistrel.exe\" T";
  // Marks an absent value; it is also the default passed to GetRegString, so an absent value reads
  // back as none.
  const std::string none = "<none>";
  struct Case {
    bool machineWritable;
    std::string machineBefore, userBefore;  // none: no value
    std::string machineAfter, userAfter;
  };
  // The rule the table encodes: a writable machine key receives the entry and the user value is
  // deleted. Otherwise, a machine key that already holds the entry causes the user value to be
  // deleted. In every other case the machine key is left as it was and the user key receives the
  // entry.
  const Case cases[] = {
      {true, none, none, entry, none},
      {true, none, entry, entry, none},
      {true, other, other, entry, none},
      {true, entry, entry, entry, none},
      // A user who may not write the machine's key.
      {false, none, none, none, entry},
      {false, none, other, none, entry},
      {false, other, none, other, entry},
      {false, other, entry, other, entry},
      {false, entry, none, entry, none},
      {false, entry, entry, entry, none},
      {false, entry, other, entry, none},
  };
  for (const Case& c : cases) {
    SettingsWorld w;
    w.platform.hklmWritable = c.machineWritable;
    if (c.machineBefore != none)
      w.platform.registry[FakePlatform::RegKey(RegRoot::LocalMachine, kRunKey, kRunValue)] =
          c.machineBefore;
    if (c.userBefore != none)
      w.platform.registry[FakePlatform::RegKey(RegRoot::CurrentUser, kRunKey, kRunValue)] =
          c.userBefore;
    WriteRunEntry(w.platform);
    // Names the case in each failure message, since all cases share one loop.
    const std::string where = std::string(c.machineWritable ? "writable" : "refused") +
                              ", machine " + c.machineBefore + ", user " + c.userBefore;
    EXPECT_EQ(w.platform.GetRegString(RegRoot::LocalMachine, kRunKey, kRunValue, none),
              c.machineAfter)
        << where;
    EXPECT_EQ(w.platform.GetRegString(RegRoot::CurrentUser, kRunKey, kRunValue, none), c.userAfter)
        << where;
  }
}

// Trocar 1 changes on every start. Trocar 2 changes once per day, judged by the Trocou date.
// Trocar 3 changes only on weekday 1, once that day. The already-changed cases use the world's
// current date.
TEST_F(StartTest, ScheduleDecidesWhetherAnythingHappens) {
  struct Case {
    const char* trocar;
    const char* trocou;  // nullptr: key missing
    int weekday;
    bool changes;
  };
  const Case cases[] = {
      {"1", "12/14/2026", 2, true},   // every start, stale or not
      {"2", "12/14/2026", 2, false},  // already changed today
      {"2", "12/13/2026", 2, true},
      {"2", nullptr, 2, true},
      {"3", "12/01/2026", 2, false},  // not Sunday
      {"3", "12/07/2026", 1, true},   // Sunday, not yet
      {"3", "12/14/2026", 1, false},  // Sunday, already
  };
  for (const Case& c : cases) {
    SettingsWorld x;
    x.platform.folders.insert(kPics);
    x.platform.pictureLists[kPics + "\\"] = {"b.bmp"};
    x.platform.pictures[kPics + "\\b.bmp"] = Image(8, 6);
    x.platform.weekday = c.weekday;
    x.Set("Pasta", kPics);
    x.Set("Position", "2");
    x.Set("Trocar", c.trocar);
    if (c.trocou) x.Set("Trocou", c.trocou);
    // With a single candidate, 0.0 picks it, so only the schedule decides.
    ScriptedRandom rnd{{0.0f}};
    const StartResult r = Form1Load(x.platform, x.form, x.process, "T", &rnd);
    EXPECT_EQ(r.outcome, StartOutcome::Ended);
    EXPECT_EQ(r.wallpaperTried, c.changes) << c.trocar << " " << (c.trocou ? c.trocou : "-");
    if (!c.changes) {
      // When no change is due, nothing may be logged, not even a read of the folder list.
      EXPECT_TRUE(x.platform.log.empty()) << "nothing written, nothing shown";
    } else if (std::string(c.trocar) == "1") {
      // Mode 1 never records Trocou, so whatever value was there stays.
      EXPECT_FALSE(Has(x.platform.log, "ini Trocou"));
      EXPECT_EQ(x.Get("Trocou"), c.trocou);  // a stale value stays
    } else {
      // Recorded before the bitmap.
      EXPECT_LT(IndexOf(x.platform.log, "ini Trocou=12/14/2026"), IndexOf(x.platform.log, "file "));
      EXPECT_EQ(x.Get("Trocou"), "12/14/2026");
    }
  }
}

TEST_F(StartTest, PicksTheCandidateAtFloorOfCountTimesR) {
  // floor(2 * 0.5) = 1 selects b.bmp, the second listed name.
  const StartResult r = Start("T");  // r = 0.5 of two candidates
  EXPECT_TRUE(r.wallpaperTried);
  EXPECT_EQ(r.wallpaper, WallpaperOutcome::AppliedPlain);
  EXPECT_TRUE(Has(w.platform.log, "load C:\\Fotos\\b.bmp"));
  // The tiled picture is written as a bitmap in the documents folder and that file is then set as
  // the wallpaper.
  EXPECT_TRUE(Has(w.platform.log, "wallpaper C:\\Users\\ana\\Documents\\VL_temp.bmp"));
  // The folder field now ends in a backslash, once.
  EXPECT_EQ(w.form.Text1(), kPics + "\\");
}

TEST_F(StartTest, MissingFolderAsksAndYesBecomesANormalStart) {
  // Every fallback is missing too, so the folder field ends as "C:\", which
  // this world does not have either.
  SettingsWorld x;
  // The documents path and an empty folder set make every fallback fail, so the question is asked
  // before anything else.
  x.platform.documents = "Z:\\sumiu";
  x.platform.folders.clear();
  x.platform.answers = {MsgAnswer::Yes};
  const StartResult r = Form1Load(x.platform, x.form, x.process, "T", &random);
  ASSERT_FALSE(x.platform.log.empty());
  // The question must be the very first logged action.
  EXPECT_EQ(x.platform.log[0],
            "message yesno A pasta especificada n\xC3\xA3o existe ou n\xC3\xA3o cont\xC3\xA9m "
            "arquivos de imagem para papel de parede\r\n\r\nDeseja especificar outra pasta?");
  EXPECT_EQ(r.outcome, StartOutcome::ShowWindow);
  EXPECT_TRUE(Has(x.platform.log, "reg HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\vistrel="));
  // Texture1 in Image7 shows that the form's full set-up ran after the Yes.
  EXPECT_EQ(x.form.Image7().picture, PictureId::Texture1);  // the whole set-up ran
  EXPECT_FALSE(Has(x.platform.log, "ini Trocou"));

  SettingsWorld no;
  no.platform.documents = "Z:\\sumiu";
  no.platform.folders.clear();
  no.platform.answers = {MsgAnswer::No};
  // The No answer ends the run right after the question.
  const StartResult rn = Form1Load(no.platform, no.form, no.process, "T", &random);
  EXPECT_EQ(rn.outcome, StartOutcome::Ended);
  EXPECT_EQ(no.platform.log.size(), 1u) << "only the question";
}

TEST_F(StartTest, EmptyFolderShowsTheMessageThenTheWindowFromStepTwo) {
  // Clearing the lists leaves the folder present but with no pictures in it.
  w.platform.pictureLists.clear();
  w.Set("Trocar", "2");
  const StartResult r = Start("T");
  EXPECT_EQ(r.outcome, StartOutcome::ShowWindow);
  EXPECT_FALSE(r.wallpaperTried);
  ASSERT_TRUE(Has(w.platform.log, "message ok "));
  // The notice is logged verbatim, including its carriage returns and the double space near the
  // end.
  EXPECT_EQ(w.platform.log[IndexOf(w.platform.log, "message ok ")],
            "message ok A pasta que voc\xC3\xAA definiu n\xC3\xA3o possui arquivos de imagem\r\r"
            "Por este motivo o Vistrel n\xC3\xA3o ir\xC3\xA1 trocar o papel de parede\r\r"
            "Voc\xC3\xAA pode definir outra pasta ou copiar arquivos de imagem para a pasta que "
            "est\xC3\xA1  definida");
  // Neither the Run key nor the settings file is touched on this road.
  EXPECT_FALSE(Has(w.platform.log, "reg "));
  EXPECT_FALSE(Has(w.platform.log, "ini "));
  // Both picture controls stay empty, showing that the texture set-up was skipped.
  EXPECT_EQ(w.form.Image7().picture, PictureId::None);
  EXPECT_EQ(w.form.Image10().picture, PictureId::None);
  EXPECT_EQ(w.form.VisiblePage(), 1);
  EXPECT_EQ(w.form.FormWidth(), 9135);
}

// A folder that is there but cannot be listed: no message, no window, nothing written.
TEST_F(StartTest, UnlistableFolderEndsTheChangeRunQuietly) {
  // Both spellings are made unlistable, so neither lookup can succeed.
  w.platform.unlistableFolders = {kPics, kPics + "\\"};
  w.Set("Trocar", "2");
  const StartResult r = Start("T");
  EXPECT_EQ(r.outcome, StartOutcome::Ended);
  EXPECT_FALSE(r.wallpaperTried);
  // The listing is attempted, yet none of the listed kinds of action follows it.
  ASSERT_TRUE(Has(w.platform.log, "list "));
  for (const char* kind : {"message", "ini ", "reg ", "delete ", "file ", "wallpaper "})
    EXPECT_FALSE(Has(w.platform.log, kind)) << kind;
  // Trocou is neither written nor changed.
  EXPECT_EQ(w.Get("Trocou"), "");
}

TEST_F(StartTest, CompositionReadsTheLoadedControls) {
  // Centred with background and the inner shadow, one texture enabled.
  w.Set("Position", "1");
  w.Set("CheckSombra", "True");
  w.Set("Texturas", ",4,");
  // A 40 x 30 light grey picture replaces the fixture's 8 x 6 one for the composition.
  w.platform.pictures[kPics + "\\b.bmp"] = Image(40, 30, MakePixel(200, 200, 200));
  ScriptedRandom rnd{{0.5f, 0.0f, 0.34f}};  // pick b.bmp; texture 1 misses; texture 4 hits
  const StartResult r = Form1Load(w.platform, w.form, w.process, "T", &rnd);
  EXPECT_EQ(r.wallpaper, WallpaperOutcome::AppliedComposed);
  // The composed result is applied with desktop style value 2 even though Position is 1.
  EXPECT_TRUE(Has(w.platform.log, "reg HKCU\\Control Panel\\Desktop\\WallPaperStyle=2"));
}

}  // namespace
}  // namespace vistrel::testing
