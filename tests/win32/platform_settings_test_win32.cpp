// Win32Platform under Wine: the settings file's bytes, the locale's words and
// date, the clock, the screen, the executable's path and message boxes.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/handles_win32.h"
#include "platform/platform_win32.h"
#include "platform/text_win32.h"
#include "settings/text.h"
#include "tests/win32/test_support_win32.h"

namespace vistrel {
namespace {

using testing::Bytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Key name written in UTF-8 escapes; the first test expects the file to hold it as single
// code-page bytes, so it checks that key names are converted as well as values.
const std::string kProporcao = "propor\xC3\xA7\xC3\xA3o";

bool PortugueseUser() {
  // Only the primary language is compared, so both the Brazilian and the Portuguese sublanguages
  // count as Portuguese here.
  return PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())) == LANG_PORTUGUESE;
}

TEST(Win32PlatformIni, WritesTheFileInTheAnsiCodePageWithCrLf) {
  // The expected file bytes are the code page 1252 forms of the UTF-8 input, so any other ANSI
  // code page would make them wrong.
  ASSERT_EQ(GetACP(), 1252u);
  TempFolder folder;
  const std::string ini = folder.file(L"vistrel.ini");
  Win32Platform platform;
  // The value goes in as UTF-8 and must land as single bytes, with its trailing backslash kept as
  // the last character before CRLF.
  platform.WriteIniString("Config", "Pasta", "C:\\Fotos\\S\xC3\xA3o Paulo\\", ini);
  platform.WriteIniString("Config", kProporcao, "True", ini);
  EXPECT_EQ(ReadBytes(folder.wfile(L"vistrel.ini")),
            Bytes("[Config]\r\nPasta=C:\\Fotos\\S\xE3o Paulo\\\r\npropor\xE7\xE3o=True\r\n"));

  // A second write replaces the value in place and leaves other lines alone.
  platform.WriteIniString("Config", "Pasta", "D:\\", ini);
  EXPECT_EQ(ReadBytes(folder.wfile(L"vistrel.ini")),
            Bytes("[Config]\r\nPasta=D:\\\r\npropor\xE7\xE3o=True\r\n"));
  // Looking up the UTF-8 key finds the line stored in the code page, and the value comes back as
  // UTF-8; the default "x" would show a failed lookup.
  EXPECT_EQ(platform.GetIniString("Config", kProporcao, "x", ini), "True");
  EXPECT_EQ(platform.GetIniString("Config", "Pasta", "x", ini), "D:\\");
}

TEST(Win32PlatformIni, KeepsLinesItDoesNotWrite) {
  TempFolder folder;
  const std::string ini = folder.file(L"vistrel.ini");
  // Pre-seeded with CRLF lines, so the test sees the new key appended after a line the platform
  // never wrote, rather than the file being rebuilt.
  ASSERT_TRUE(WriteBytes(folder.wfile(L"vistrel.ini"), Bytes("[Config]\r\nTrocou=01/02/2026\r\n")));
  Win32Platform platform;
  platform.WriteIniString("Config", "Position", "3", ini);
  EXPECT_EQ(ReadBytes(folder.wfile(L"vistrel.ini")),
            Bytes("[Config]\r\nTrocou=01/02/2026\r\nPosition=3\r\n"));
}

TEST(Win32PlatformIni, WriteIntoAMissingFolderChangesNothing) {
  TempFolder folder;
  Win32Platform platform;
  // The parent folder "none" does not exist, and the write must fail quietly rather than create
  // it.
  platform.WriteIniString("Config", "Position", "3", folder.file(L"none\\vistrel.ini"));
  EXPECT_FALSE(testing::FileExists(folder.wfile(L"none")));
}

// Run under English and Portuguese Windows.
TEST(Win32PlatformLocale, BoolTextIsTheSystemsWordAndSurvivesTheFile) {
  Win32Platform platform;
  const bool portuguese = PortugueseUser();
  if (!portuguese) {
    // The expected words below exist only for English and Portuguese, so any other user language
    // stops the test instead of failing it.
    ASSERT_EQ(PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())), LANG_ENGLISH);
  }
  const std::string yes = portuguese ? "Verdadeiro" : "True";
  const std::string no = portuguese ? "Falso" : "False";
  EXPECT_EQ(platform.BoolText(true), yes);
  EXPECT_EQ(platform.BoolText(false), no);

  TempFolder folder;
  const std::string ini = folder.file(L"vistrel.ini");
  platform.WriteIniString("Config", "Borda", platform.BoolText(true), ini);
  platform.WriteIniString("Config", "CheckSombra", platform.BoolText(false), ini);
  EXPECT_EQ(ReadBytes(folder.wfile(L"vistrel.ini")),
            Bytes("[Config]\r\nBorda=" + yes + "\r\nCheckSombra=" + no + "\r\n"));
}

// Every language's words, as the settings are saved, load back as what they
// stood for; English and Portuguese keep their own words.
TEST(Win32PlatformIni, SavedBooleansReadBackInEveryLanguage) {
  // One language to try, with the exact words expected for it when those are fixed.
  struct Case {
    const char* name;
    LANGID language;
    const char* yes;  // the words kept in the file; null: any that reads back
    const char* no;
  };
  const Case cases[] = {
      {"English", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), "True", "False"},
      {"Portuguese (Brazil)", MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN),
       "Verdadeiro", "Falso"},
      {"Portuguese (Portugal)", MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE), "Verdadeiro",
       "Falso"},
      {"German", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), nullptr, nullptr},
      {"French", MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), nullptr, nullptr},
      {"Spanish", MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN), nullptr, nullptr},
      {"Italian", MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN), nullptr, nullptr},
      {"Dutch", MAKELANGID(LANG_DUTCH, SUBLANG_DUTCH), nullptr, nullptr},
      {"Russian", MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), nullptr, nullptr},
      {"Polish", MAKELANGID(LANG_POLISH, SUBLANG_DEFAULT), nullptr, nullptr},
      {"Swedish", MAKELANGID(LANG_SWEDISH, SUBLANG_SWEDISH), nullptr, nullptr},
      {"Danish", MAKELANGID(LANG_DANISH, SUBLANG_DEFAULT), nullptr, nullptr},
      {"Japanese", MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), nullptr, nullptr},
  };
  Win32Platform platform;
  TempFolder folder;
  const std::string ini = folder.file(L"vistrel.ini");
  for (const Case& c : cases) {
    // Builds a locale from the language alone, so the words depend on nothing from the machine's
    // user settings.
    const LCID locale = MAKELCID(c.language, SORT_DEFAULT);
    const std::string yes = BoolTextIn(locale, true);
    const std::string no = BoolTextIn(locale, false);
    if (c.yes) {
      EXPECT_EQ(yes, c.yes) << c.name;
      EXPECT_EQ(no, c.no) << c.name;
    }
    for (bool value : {true, false}) {
      // Picks the word that goes into the file for this value; for languages without fixed words,
      // only the round trip through the file is checked.
      const std::string saved = SavedBoolText(yes, no, value);
      if (c.yes) EXPECT_EQ(saved, value ? c.yes : c.no) << c.name;
      platform.WriteIniString("Config", "Borda", saved, ini);
      // The default "?" would reach TextToBool if the key were lost, so a failed write cannot pass
      // as either value.
      EXPECT_EQ(TextToBool(platform.GetIniString("Config", "Borda", "?", ini)), value)
          << c.name << ": " << saved << " for " << value;
    }
  }
  // Not a vacuous table: the conversion's own German word would not read back.
  EXPECT_FALSE(TextToBool(
      BoolTextIn(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT), true)));
}

// The user's short date: month/day/year in English, day/month/year in Portuguese.
TEST(Win32PlatformLocale, TodayIsTheShortDateAndWeekdayOfTheLocalClock) {
  Win32Platform platform;
  // Up to three tries, each bracketed by two clock readings so the date and weekday can be
  // compared with a single known day.
  for (int attempt = 0; attempt < 3; ++attempt) {
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    const std::string text = platform.TodayText();
    const int weekday = platform.TodayWeekday();
    GetLocalTime(&after);
    if (before.wDay != after.wDay) continue;  // midnight passed in between

    char expected[32];
    if (PortugueseUser()) {
      // Portuguese pads the day and month to two digits; English leaves the month and day
      // unpadded; both use a four-digit year.
      std::snprintf(expected, sizeof expected, "%02u/%02u/%04u", before.wDay, before.wMonth,
                    before.wYear);
    } else {
      std::snprintf(expected, sizeof expected, "%u/%u/%04u", before.wMonth, before.wDay,
                    before.wYear);
    }
    EXPECT_EQ(text, expected);
    // SYSTEMTIME counts the weekday from 0 for Sunday, so TodayWeekday is expected to run from 1
    // for Sunday to 7 for Saturday.
    EXPECT_EQ(weekday, before.wDayOfWeek + 1);
    EXPECT_GE(weekday, 1);
    EXPECT_LE(weekday, 7);
    return;
  }
  // Reached only if the day changed during all three tries.
  FAIL() << "the date kept changing";
}

TEST(Win32PlatformClock, SecondsSinceMidnightFollowTheLocalClock) {
  Win32Platform platform;
  SYSTEMTIME now;
  GetLocalTime(&now);
  const float seconds = platform.SecondsSinceMidnight();
  // For example, 01:02:03.500 gives 3600 + 120 + 3 + 0.5 = 3723.5 seconds.
  const double expected =
      now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
  EXPECT_GE(seconds, 0.0f);
  EXPECT_LT(seconds, 86400.0f);
  // Across midnight the two readings lie a day apart.
  const double gap = std::fabs(seconds - expected);
  // Two seconds covers the gap between the two readings and float rounding; a gap above 86398
  // means one reading fell just before midnight and the other just after.
  EXPECT_TRUE(gap < 2.0 || gap > 86398.0) << seconds << " vs " << expected;
}

TEST(Win32PlatformScreen, SizeIsThePrimaryScreensPixels) {
  Win32Platform platform;
  RECT desktop{};
  // The desktop window's rectangle is the reference size of the primary screen.
  ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
  EXPECT_GT(platform.ScreenWidthPixels(), 0);
  EXPECT_GT(platform.ScreenHeightPixels(), 0);
  EXPECT_EQ(platform.ScreenWidthPixels(), desktop.right - desktop.left);
  EXPECT_EQ(platform.ScreenHeightPixels(), desktop.bottom - desktop.top);
}

TEST(Win32PlatformProcess, ExecutablePathNamesThisProgram) {
  Win32Platform platform;
  const std::string path = platform.ExecutablePath();
  const std::string name = "win32_tests.exe";
  ASSERT_GT(path.size(), name.size());
  std::string tail = path.substr(path.size() - name.size());
  // Lower-cased before comparing because Windows file names ignore case.
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(tail, name);
  // A backslash must come just before the name, so a longer file name that only ends the same way
  // does not match.
  EXPECT_EQ(path[path.size() - name.size() - 1], '\\');
  // The UTF-8 path is widened so the check finds the file with any characters in the path, and it
  // must be a file, not a folder.
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// What a message box of this thread looked like, and a button to press on it.
struct SeenBox {
  std::wstring title, text;
  HWND owner = nullptr;
  int defaultButton = 0;  // the button drawn as the default
  int focused = 0;        // the button that Enter presses
  bool icon = false;
  // Set once a dialog of the thread has been seen; the other fields mean nothing until then.
  bool found = false;
};

// Visits each child of the box and returns TRUE so enumeration goes on; hidden children are
// skipped, and a static control counts as an icon only when it holds an icon handle.
BOOL CALLBACK LookAtChild(HWND child, LPARAM p) {
  SeenBox& seen = *reinterpret_cast<SeenBox*>(p);
  if (!IsWindowVisible(child)) return TRUE;
  wchar_t cls[32] = {};
  GetClassNameW(child, cls, 32);
  const LONG style = GetWindowLongW(child, GWL_STYLE);
  if (lstrcmpiW(cls, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
      SendMessageW(child, STM_GETICON, 0, 0) != 0) {
    seen.icon = true;
  }
  if (lstrcmpiW(cls, L"Button") == 0 && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
    seen.defaultButton = GetDlgCtrlID(child);
  }
  return TRUE;
}

// Stops at the first visible window of the standard dialog class, which message boxes use, and
// returns its handle through the LPARAM.
BOOL CALLBACK FindDialog(HWND w, LPARAM found) {
  wchar_t cls[16] = {};
  GetClassNameW(w, cls, 16);
  if (lstrcmpW(cls, L"#32770") != 0 || !IsWindowVisible(w)) return TRUE;
  *reinterpret_cast<HWND*>(found) = w;
  return FALSE;
}

// Waits for the dialog of the given thread, notes what it shows and presses
// the button; if none comes, ends the box's loop with WM_QUIT.
void AnswerBox(DWORD thread, int button, SeenBox& seen) {
  // Polls every 50 ms, 200 times, so about ten seconds pass before it gives up.
  for (int i = 0; i < 200; ++i) {
    HWND box = nullptr;
    EnumThreadWindows(thread, FindDialog, reinterpret_cast<LPARAM>(&box));
    if (!box) {
      Sleep(50);
      continue;
    }
    seen.found = true;
    wchar_t buffer[512] = {};
    GetWindowTextW(box, buffer, 512);
    seen.title = buffer;
    GetDlgItemTextW(box, 0xFFFF, buffer, 512);  // the message's own text control
    seen.text = buffer;
    seen.owner = GetWindow(box, GW_OWNER);
    EnumChildWindows(box, LookAtChild, reinterpret_cast<LPARAM>(&seen));
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    // Focus belongs to the box's thread, so it is read from that thread's GUI state, not from this
    // one.
    if (GetGUIThreadInfo(thread, &gui) && gui.hwndFocus) seen.focused = GetDlgCtrlID(gui.hwndFocus);
    // Posted rather than sent, so this thread does not wait on the box's thread while the button
    // is pressed.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(GetDlgItem(box, button)));
    return;
  }
  // Without a box to press, WM_QUIT ends the modal loop so ShowMessage returns and the test does
  // not hang.
  PostThreadMessageW(thread, WM_QUIT, 0, 0);
}

class Win32PlatformMessage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Under Wine a box needs an X display; without DISPLAY these tests are skipped.
    if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) GTEST_SKIP() << "no display";
  }
  MsgAnswer Show(Win32Platform& platform, const std::string& text, MsgButtons buttons, int press,
                 SeenBox& seen) {
    // The answerer starts first because ShowMessage blocks this thread until the box is closed; it
    // gets this thread's id to find the box.
    std::thread answerer(AnswerBox, GetCurrentThreadId(), press, std::ref(seen));
    const MsgAnswer answer = platform.ShowMessage(text, buttons);
    // Joined before returning, since the answerer writes into seen.
    answerer.join();
    MSG quit;
    // A WM_QUIT posted by the answerer can stay in the queue; removing it keeps it from ending the
    // next box.
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    return answer;
  }
};

TEST_F(Win32PlatformMessage, OkBoxHasTheTitleTheTextAndNoIcon) {
  Win32Platform platform;
  SeenBox seen;
  // The text carries CR characters, and the box must show it unchanged once widened.
  const std::string text = "A pasta que voc\xC3\xAA definiu\r\rn\xC3\xA3o possui";
  EXPECT_EQ(Show(platform, text, MsgButtons::Ok, IDOK, seen), MsgAnswer::Ok);
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.title, L"Vistrel");
  EXPECT_EQ(seen.text, Utf8ToWide(text));
  EXPECT_FALSE(seen.icon);
  EXPECT_EQ(seen.defaultButton, IDOK);
  EXPECT_EQ(seen.focused, IDOK);
  // No owner was set on this platform, so the box has none.
  EXPECT_EQ(seen.owner, nullptr);
}

TEST_F(Win32PlatformMessage, YesNoBoxDefaultsToYesReportsTheButtonAndHasItsOwner) {
  // A hidden window to act as the owner of each box.
  HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(owner, nullptr);
  Win32Platform platform;
  platform.SetOwnerWindow(owner);
  // No is pressed first, so a Yes answer cannot come from a default that ignores the press; the
  // default stays Yes both times.
  for (int press : {IDNO, IDYES}) {
    SeenBox seen;
    const MsgAnswer answer =
        Show(platform, "Deseja especificar outra pasta?", MsgButtons::YesNo, press, seen);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(answer, press == IDYES ? MsgAnswer::Yes : MsgAnswer::No);
    EXPECT_EQ(seen.title, L"Vistrel");
    EXPECT_EQ(seen.defaultButton, IDYES);
    EXPECT_EQ(seen.focused, IDYES);
    EXPECT_FALSE(seen.icon);
    EXPECT_EQ(seen.owner, owner);
  }
  DestroyWindow(owner);
}

}  // namespace
}  // namespace vistrel
