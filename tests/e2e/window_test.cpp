// The settings window of vistrel.exe under Wine and Xvfb, driven by real
// input: its size and place, the menu, dragging, OK and every way it closes.
#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/window_support.h"

namespace vistrel::e2e {
namespace {

// The exact text the child's message box must carry when OK meets a folder that does not exist; it
// is compared whole, so any change in wording, accent or line break fails the test.
constexpr wchar_t kQuestion[] =
    L"A pasta especificada n\u00e3o existe\r\nDeseja especificar outra pasta?";

// Each test starts from a fresh folder and an ini file naming it, then calls Start to launch the
// program; tests that loop over cases call SetUp again so each case begins from the same files.
class SettingsWindow : public ::testing::Test {
 protected:
  std::wstring folder = Documents() + L"Imagens";
  // A path inside folder that the tests never create, used wherever the folder test must fail.
  std::wstring missing = Documents() + L"Imagens\\nao-existe";
  std::unique_ptr<Child> child;
  // Stays null until Start finds the form, so every helper below needs Start first.
  HWND form = nullptr;

  void SetUp() override {
    FreshFolder(folder);
    // The ini names the existing folder, with Position 1 and Trocar 2; later checks expect these
    // values to come back written.
    WriteIni({"Pasta=" + Ansi(folder), "Position=1", "Trocar=2"});
  }

  // An ASSERT here returns only from Start, so the calling test goes on with form possibly null
  // after a failure.
  void Start() {
    child = std::make_unique<Child>(L"");
    ASSERT_TRUE(child->started());
    form = FindWindowOf(child->pid(), L"VistrelForm1");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(WaitForPaint(form)) << "the first paint";
  }

  // Types a folder into the folder field as the user would leave it.
  void FolderText(const std::wstring& text) {
    HWND text1 = Descendant(form, IDE_TEXT1);
    ASSERT_NE(text1, nullptr);
    // WM_SETTEXT sets the field's text directly, without keystrokes.
    SendMessageW(text1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }

  // The menu bar's top within its parent follows the chosen page: 92, 128, 163 and 204 for pages 1
  // to 4.
  int BarTop() { return PlaceInParent(Descendant(form, IDP_PICTURE2)).top; }

  RECT Place() {
    RECT r{};
    GetWindowRect(form, &r);
    return r;
  }

  // "#32770" is the dialog class a message box uses; the search looks only among the child's
  // windows, by default for up to 5 seconds.
  HWND MessageBoxOfChild(DWORD ms = 5000) { return FindWindowOf(child->pid(), L"#32770", ms); }

  // The process has ended by itself, showing no question on the way.
  void ExpectEndedWithoutQuestion() {
    // 500 ms is enough to see that no box appears; then the process must exit with code 0 within
    // 10 s.
    EXPECT_EQ(MessageBoxOfChild(500), nullptr);
    EXPECT_EQ(child->Wait(10000), 0u);
  }
};

TEST_F(SettingsWindow, OpensCentredAndSwitchesPagesByClicksOnLabelsAndBullets) {
  Start();
  RECT client{}, outer = Place();
  GetClientRect(form, &client);
  // Client and outer sizes both 609 by 400 mean there is no frame at all.
  EXPECT_EQ(client.right, 609);
  EXPECT_EQ(client.bottom, 400);
  EXPECT_EQ(outer.right - outer.left, 609);  // no border, no title bar
  EXPECT_EQ(outer.bottom - outer.top, 400);
  // Centred with integer division: on a 1024-wide screen, left is (1024 - 609) / 2 = 207.
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 609) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 400) / 2);
  EXPECT_EQ(WindowText(form), L"Form1");
  const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrW(form, GWL_EXSTYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME), 0);
  EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0);  // never in the task bar
  EXPECT_EQ(exStyle & WS_EX_APPWINDOW, 0);

  // Page 1 first, the bar on its entry; every page stands at 165, 122.
  EXPECT_EQ(VisiblePages(form), 1);
  EXPECT_EQ(BarTop(), 92);
  // Each page's width and height as placed; the four differ, while their left and top are shared.
  const SIZE pageSizes[] = {{420, 218}, {430, 217}, {413, 233}, {420, 217}};
  for (int k = 1; k <= 4; ++k) {
    // Page ids are consecutive from IDP_PIC_FIRST, so k = 1..4 maps to the four pages in order.
    const RECT r = PlaceInParent(Descendant(form, IDP_PIC_FIRST + k - 1));
    EXPECT_EQ(r.left, 165) << k;
    EXPECT_EQ(r.top, 122) << k;
    EXPECT_EQ(r.right - r.left, pageSizes[k - 1].cx) << k;
    EXPECT_EQ(r.bottom - r.top, pageSizes[k - 1].cy) << k;
  }
  // Page 1 is captured here, which is why shot[1] starts true below.
  ASSERT_TRUE(SaveShot(form, ShotsFolder() + L"window-page1.png"));

  const int barTops[] = {92, 128, 163, 204};
  struct Step {
    int id;
    int page;
  };
  // Label clicks visit pages 2, 3, 4, 1, then bullet clicks visit 3, 1, 4, 2, so every page is
  // reached both ways and each move starts from another page; the run ends on page 2.
  const Step steps[] = {
      {IDL_LBMENU_FIRST + 1, 2},  {IDL_LBMENU_FIRST + 2, 3},  {IDL_LBMENU_FIRST + 3, 4},
      {IDL_LBMENU_FIRST, 1},      {IDG_IMGMENU_FIRST + 2, 3}, {IDG_IMGMENU_FIRST, 1},
      {IDG_IMGMENU_FIRST + 3, 4}, {IDG_IMGMENU_FIRST + 1, 2},
  };
  // Indexed by page number 1 to 4; index 0 is unused.
  bool shot[5] = {false, true, false, false, false};
  for (const Step& s : steps) {
    Click(ItemCentre(form, s.id));
    // VisiblePages is a bit mask in which page n is 1 << (n - 1): page 3 alone is 4, and any
    // second visible page fails the check.
    EXPECT_TRUE(WaitFor([&] { return VisiblePages(form) == 1 << (s.page - 1); }))
        << "after a click on " << s.id << " pages " << VisiblePages(form);
    EXPECT_EQ(BarTop(), barTops[s.page - 1]) << s.id;
    if (!shot[s.page]) {
      EXPECT_TRUE(
          SaveShot(form, ShotsFolder() + L"window-page" + std::to_wstring(s.page) + L".png"));
      shot[s.page] = true;
    }
  }
  // The bar covers the chosen entry: a click there chooses nothing new.
  Click(ItemCentre(form, IDL_LBMENU_FIRST + 1));
  // No change is expected, so there is nothing to wait for; a fixed pause gives a wrong switch
  // time to show.
  Pause(200);
  // Still page 2 (bit 1), where the steps left it.
  EXPECT_EQ(VisiblePages(form), 1 << 1);

  // The hand over the menu labels and the About page's links; the bullets
  // and plain labels keep the ordinary pointer. (Wine does not show another
  // process's cursor pictures, so the test compares the handles it sees.)
  Click(ItemCentre(form, IDL_LBMENU_FIRST + 3));
  // Page 4, the About page, must show so that its links can be hovered.
  ASSERT_TRUE(WaitFor([&] { return VisiblePages(form) == 1 << 3; }));
  // Moves the pointer, lets the window set its cursor, then returns the handle currently shown.
  auto cursorAt = [](POINT p) {
    MouseTo(p);
    Pause(150);
    CURSORINFO info{sizeof info};
    GetCursorInfo(&info);
    return info.hCursor;
  };
  HWND about = Descendant(form, IDP_FRAME4);
  auto inAbout = [&](int id) {
    // Four pixels in from the item's left edge at its vertical middle, converted from twips and
    // placed on screen relative to the About frame.
    const PixelRect r = TwipsToPixels(FindItem(id)->place);
    return OnScreen(about, r.left + 4, (r.top + r.bottom) / 2);
  };
  // The empty menu panel at 80, 300 gives the reference handle for the ordinary pointer.
  const HCURSOR ordinary = cursorAt(OnScreen(form, 80, 300));  // the menu panel
  EXPECT_EQ(cursorAt(ItemCentre(form, IDG_IMGMENU_FIRST)), ordinary);
  EXPECT_EQ(cursorAt(inAbout(IDL_LABEL21)), ordinary);
  const HCURSOR hand = cursorAt(ItemCentre(form, IDL_LBMENU_FIRST));
  EXPECT_NE(hand, ordinary);
  for (int link : {IDL_LABEL22, IDL_LABEL23, IDL_LABEL7})
    EXPECT_EQ(cursorAt(inAbout(link)), hand) << link;
  EXPECT_EQ(cursorAt(ItemCentre(form, IDL_LBMENU_FIRST + 2)), hand);

  // Closing by WM_CLOSE must end the process with exit code 0.
  PostMessageW(form, WM_CLOSE, 0, 0);
  EXPECT_EQ(child->Wait(10000), 0u);
}

TEST_F(SettingsWindow, DragsByTheHeaderBandWithTheLeftButtonAlone) {
  Start();
  const RECT start = Place();
  // 300, 40 in client coordinates lies in the header band; 300, 120, used below, lies outside it.
  const POINT band = OnScreen(form, 300, 40);
  const POINT away = {band.x + 60, band.y + 40};

  // The third argument lists the buttons held during the drag; none of these first three drags may
  // move the window.
  Drag(band, away, {MOUSEEVENTF_RIGHTDOWN});
  EXPECT_EQ(Place().left, start.left) << "right button";
  Drag(band, away, {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_LEFTDOWN});
  EXPECT_EQ(Place().left, start.left) << "right and left buttons";
  Drag(OnScreen(form, 300, 120), {away.x, away.y + 80}, {MOUSEEVENTF_LEFTDOWN});
  EXPECT_EQ(Place().left, start.left) << "left button below the band";
  EXPECT_EQ(Place().top, start.top);

  Drag(band, away, {MOUSEEVENTF_LEFTDOWN});
  // A left-button drag of 60 right and 40 down moves the window 60 - kNudge across but the full 40
  // down.
  EXPECT_TRUE(WaitFor([&] { return Place().left == start.left + 60 - kNudge; }, 2000))
      << Place().left - start.left;
  EXPECT_EQ(Place().top, start.top + 40);
  // Moving keeps the width.
  EXPECT_EQ(Place().right - Place().left, 609);

  PostMessageW(form, WM_CLOSE, 0, 0);
  EXPECT_EQ(child->Wait(10000), 0u);
}

TEST_F(SettingsWindow, OkWithAnExistingFolderClosesAndWritesTheSettings) {
  struct Case {
    std::wstring text;
    bool byEnter;  // Enter reaches the default button; otherwise a click on it
  };
  // The folder exactly by Enter, and the same folder with a trailing backslash by mouse; both must
  // be accepted and written as typed.
  const Case cases[] = {{folder, true}, {folder + L"\\", false}};
  for (const Case& c : cases) {
    SetUp();
    Start();
    FolderText(c.text);
    // Deleting the ini first means its presence afterwards proves the program wrote it.
    DeleteFileW(IniPath().c_str());
    if (c.byEnter) {
      Key(VK_RETURN);
    } else {
      RECT ok{};
      GetWindowRect(Descendant(form, IDB_COMMAND1), &ok);
      Click({(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
    }
    ExpectEndedWithoutQuestion();
    // Written exactly as typed, trailing backslash included; Trocar keeps the value SetUp wrote.
    EXPECT_EQ(IniValue("Pasta"), Ansi(c.text));
    EXPECT_EQ(IniValue("Trocar"), "2");
  }
}

TEST_F(SettingsWindow, OkWithAMissingFolderAsksYesKeepsTheWindowNoClosesIt) {
  Start();
  // Page 3, whose bit 1 << 2 must still be the only one showing after the Yes answer.
  Click(ItemCentre(form, IDL_LBMENU_FIRST + 2));  // a page other than the first
  FolderText(missing);
  DeleteFileW(IniPath().c_str());
  HWND ok = Descendant(form, IDB_COMMAND1);

  // Posted, not sent, so the test thread is not held while the child's modal box is up.
  PostMessageW(ok, BM_CLICK, 0, 0);
  HWND box = MessageBoxOfChild();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WindowText(box), L"Vistrel");
  EXPECT_EQ(MessageBoxText(box), kQuestion);
  EXPECT_NE(GetDlgItem(box, IDYES), nullptr);
  EXPECT_NE(GetDlgItem(box, IDNO), nullptr);
  // Only Yes and No are offered, and Yes is the default button.
  EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
  EXPECT_EQ(GetWindowLongW(GetDlgItem(box, IDYES), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  Answer(box, IDYES);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  // A short pause gives any wrongful close or write time to happen before the checks.
  Pause(300);
  EXPECT_TRUE(IsWindow(form));
  EXPECT_EQ(child->Wait(0), static_cast<DWORD>(STILL_ACTIVE));
  // Yes writes nothing and keeps both the typed text and the current page.
  EXPECT_FALSE(FileExists(IniPath()));
  EXPECT_EQ(WindowText(Descendant(form, IDE_TEXT1)), missing);
  EXPECT_EQ(VisiblePages(form), 1 << 2);

  PostMessageW(ok, BM_CLICK, 0, 0);
  box = MessageBoxOfChild();
  ASSERT_NE(box, nullptr);
  // No ends the program, which writes the missing folder anyway.
  Answer(box, IDNO);
  EXPECT_EQ(child->Wait(10000), 0u);
  EXPECT_EQ(IniValue("Pasta"), Ansi(missing));
}

TEST_F(SettingsWindow, EveryOtherCloseWritesTheSettingsWithoutTheFolderTest) {
  enum class Close { Message, SystemCommand, SessionEnd };
  for (Close how : {Close::Message, Close::SystemCommand, Close::SessionEnd}) {
    // The trace shows 0, 1 or 2 for the failing case.
    SCOPED_TRACE(static_cast<int>(how));
    SetUp();
    Start();
    FolderText(missing);
    DeleteFileW(IniPath().c_str());
    switch (how) {
      case Close::Message:
        PostMessageW(form, WM_CLOSE, 0, 0);
        break;
      case Close::SystemCommand:
        PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
      case Close::SessionEnd: {
        // Written when Windows asks, once: not again when the session ends.
        EXPECT_EQ(SendMessageW(form, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
        EXPECT_EQ(IniValue("Pasta"), Ansi(missing));
        // Deleting again shows whether WM_ENDSESSION would write a second time.
        DeleteFileW(IniPath().c_str());
        SendMessageW(form, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        EXPECT_EQ(child->Wait(10000), 0u);
        EXPECT_FALSE(FileExists(IniPath()));
        // Skips the shared checks below, which expect a written file.
        continue;
      }
    }
    ExpectEndedWithoutQuestion();
    EXPECT_EQ(IniValue("Pasta"), Ansi(missing));
    // Position keeps the value SetUp wrote.
    EXPECT_EQ(IniValue("Position"), "1");
  }
}

}  // namespace
}  // namespace vistrel::e2e
