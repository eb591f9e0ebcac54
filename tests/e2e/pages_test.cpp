// The four pages of the settings window under Wine and Xvfb, each once
// through its real controls: the folder chooser and the interval, the
// position options, the background textures and the About page's links;
// then the keyboard on every page, by every road that shows it.
#include "tests/e2e/window_support.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

namespace vistrel::e2e {
namespace {

constexpr wchar_t kNoPictures[] =
    L"N\u00e3o h\u00e1 arquivos de imagem na pasta especificada.\r\r"
    L"Voc\u00ea deve copiar arquivos de imagem para esta pasta ou selecionar uma pasta que "
    L"contenha arquivos de imagem para que o Vistrel possa funcionar";

bool Ticked(HWND h) {
  DWORD_PTR state = 0;
  SendMessageTimeoutW(h, BM_GETCHECK, 0, 0, SMTO_BLOCK, 5000, &state);
  return state == BST_CHECKED;
}

BOOL CALLBACK CollectStatic(HWND h, LPARAM p) {
  wchar_t cls[32] = {};
  GetClassNameW(h, cls, 32);
  if (lstrcmpiW(cls, L"Static") == 0 && IsWindowVisible(h))
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
  return TRUE;
}

// The visible static controls of a dialog.
std::vector<HWND> Statics(HWND dialog) {
  std::vector<HWND> found;
  EnumChildWindows(dialog, CollectStatic, reinterpret_cast<LPARAM>(&found));
  return found;
}

bool ShowsText(HWND dialog, const std::wstring& text) {
  for (HWND s : Statics(dialog))
    if (WindowText(s) == text) return true;
  return false;
}

// A small picture file in the format of the GDI+ encoder given.
bool SavePicture(const std::wstring& path, const CLSID& encoder) {
  GdiplusSession gdiplus;
  GdipBitmap image;
  return gdiplus.ok() &&
         Gdiplus::DllExports::GdipCreateBitmapFromScan0(16, 12, 0, PixelFormat24bppRGB, nullptr,
                                                        image.out()) == Gdiplus::Ok &&
         Gdiplus::DllExports::GdipSaveImageToFile(image.get(), path.c_str(), &encoder, nullptr) ==
             Gdiplus::Ok;
}
const CLSID kJpegEncoder = {
    0x557cf401, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const CLSID kPngEncoder = {
    0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

// Names of the processes Wine runs now.
std::multiset<std::wstring> Processes() {
  std::multiset<std::wstring> names;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return names;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snap, &entry); more; more = Process32NextW(snap, &entry))
    names.insert(entry.szExeFile);
  CloseHandle(snap);
  return names;
}

class Pages : public ::testing::Test {
 protected:
  std::wstring folder = Documents() + L"Imagens";
  std::unique_ptr<Child> child;
  HWND form = nullptr;

  void SetUp() override { FreshFolder(folder); }

  void Start(const std::vector<std::string>& settings) {
    std::vector<std::string> lines{"Pasta=" + Ansi(folder)};
    lines.insert(lines.end(), settings.begin(), settings.end());
    WriteIni(lines);
    child = std::make_unique<Child>(L"");
    ASSERT_TRUE(child->started());
    form = FindWindowOf(child->pid(), L"VistrelForm1");
    ASSERT_NE(form, nullptr);
    Pause(300);  // the first paint
  }

  HWND Control(int id) { return Descendant(form, id); }

  void ShowPage(int k) {
    Click(ItemCentre(form, IDL_LBMENU_FIRST + k - 1));
    ASSERT_TRUE(WaitFor([&] { return VisiblePages(form) == 1 << (k - 1); })) << k;
  }

  // A dialog of the program shown now.
  HWND DialogNow() {
    WindowSearch s{child->pid(), L"#32770", nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&s));
    return s.found;
  }
  // A dialog of the program within ms.
  HWND DialogOfChild(int ms = 5000) {
    HWND found = nullptr;
    WaitFor([&] { return (found = DialogNow()) != nullptr; }, ms);
    return found;
  }

  void Close() {
    PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(child->Wait(10000), 0u);
  }
};

// ---- Page 1: the folder chooser and the interval ----

class FolderChooser : public Pages {
 protected:
  std::wstring jpegs = folder + L"\\jpeg";
  std::wstring pngs = folder + L"\\png";

  void SetUp() override {
    Pages::SetUp();
    FreshFolder(jpegs);
    FreshFolder(pngs);
    ASSERT_TRUE(SavePicture(jpegs + L"\\praia.jpg", kJpegEncoder));
    ASSERT_TRUE(SavePicture(pngs + L"\\praia.png", kPngEncoder));
  }

  // Opens the chooser by a click on "Procurar..."; it shows its title and
  // opens on C:\, which its status line names.
  HWND OpenChooser() {
    Click(Centre(Control(IDB_COMMAND2)));
    HWND chooser = DialogOfChild();
    EXPECT_NE(chooser, nullptr);
    if (!chooser) return nullptr;
    EXPECT_TRUE(ShowsText(chooser, L"Pastas"));
    EXPECT_TRUE(WaitFor([&] { return ShowsText(chooser, L"C:\\"); })) << "status line";
    return chooser;
  }

  // Moves the chooser's selection as a click in its tree would: the path is
  // handed over in the program's own memory.
  void Select(HWND chooser, const std::wstring& path) {
    const std::string ansi = Ansi(path);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, child->pid());
    ASSERT_NE(process, nullptr);
    void* remote = VirtualAllocEx(process, nullptr, ansi.size() + 1, MEM_COMMIT, PAGE_READWRITE);
    ASSERT_NE(remote, nullptr);
    ASSERT_TRUE(WriteProcessMemory(process, remote, ansi.c_str(), ansi.size() + 1, nullptr));
    SendMessageW(chooser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(remote));
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    EXPECT_TRUE(WaitFor([&] { return ShowsText(chooser, path); })) << "status line";
  }

  void Accept(HWND chooser) {
    Click(Centre(GetDlgItem(chooser, IDOK)));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(chooser); }));
  }

  // The warning about a folder without pictures, answered; or that none came.
  void ExpectWarning(bool shown) {
    HWND box = DialogOfChild(shown ? 5000 : 1000);
    if (!shown) {
      EXPECT_EQ(box, nullptr);
      return;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(WindowText(box), L"Vistrel");
    EXPECT_EQ(MessageBoxText(box), kNoPictures);
    EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
    for (int other : {IDCANCEL, IDYES, IDNO}) EXPECT_EQ(GetDlgItem(box, other), nullptr) << other;
    for (HWND s : Statics(box)) {  // no icon
      if ((GetWindowLongW(s, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        EXPECT_EQ(SendMessageW(s, STM_GETICON, 0, 0), 0);
    }
    Answer(box, IDOK);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  }

  std::wstring Field() { return WindowText(Control(IDE_TEXT1)); }
};

TEST_F(FolderChooser, ChoosesTheFolderWarnsWithoutPicturesAndSavesTheChoice) {
  Start({"Trocar=1"});
  const std::wstring loaded = Field();
  HWND chooser = OpenChooser();
  ASSERT_NE(chooser, nullptr);
  Key(VK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(chooser); }));
  ExpectWarning(false);
  EXPECT_EQ(Field(), loaded);
  EXPECT_EQ(loaded, folder + L"\\");

  struct Case {
    std::wstring select;  // empty: accept what the chooser opened on
    std::wstring field;
    bool warned;
  };
  const Case cases[] = {
      {L"", L"C:\\", true},  // a drive's root keeps its backslash
      {pngs, pngs, true},    // pictures of a type the program does not use
      {jpegs, jpegs, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Ansi(c.field));
    chooser = OpenChooser();  // on C:\ whatever the field holds
    ASSERT_NE(chooser, nullptr);
    if (!c.select.empty()) Select(chooser, c.select);
    Accept(chooser);
    ExpectWarning(c.warned);
    EXPECT_EQ(Field(), c.field);
  }

  // The interval: the choice sticks and the focus goes back to the bar.
  HWND weekly = Control(IDC_OPTTROCAR_FIRST + 2);
  Click(Centre(weekly));
  EXPECT_TRUE(WaitFor([&] { return Ticked(weekly); }));
  EXPECT_FALSE(Ticked(Control(IDC_OPTTROCAR_FIRST)));
  EXPECT_EQ(FocusOf(form), Control(IDP_PICTURE2));

  DeleteFileW(IniPath().c_str());
  Close();
  EXPECT_EQ(IniValue("Pasta"), Ansi(jpegs));
  EXPECT_EQ(IniValue("Trocar"), "3");
}

TEST_F(FolderChooser, ClosingTheWindowWhileTheChooserIsOpenStillWritesTheSettings) {
  Start({"Trocar=2"});
  ASSERT_NE(OpenChooser(), nullptr);
  DeleteFileW(IniPath().c_str());
  PostMessageW(form, WM_CLOSE, 0, 0);  // another program asks it to close
  EXPECT_EQ(child->Wait(10000), 0u);
  EXPECT_EQ(IniValue("Pasta"), Ansi(folder) + "\\");
  EXPECT_EQ(IniValue("Trocar"), "2");
}

// ---- Page 2: position ----

TEST_F(Pages, PositionOptionsShowTheirDependentControlsAndKeepHiddenTicks) {
  Start({"Position=1", "CheckSombra=True", "propor\xE7\xE3o=False"});
  ShowPage(2);
  HWND sombra = Control(IDC_CHECKSOMBRA), button = Control(IDB_CMDBORDA),
       keep = Control(IDC_CHECKP);
  struct Step {
    int click;  // 0: the page as loaded
    bool sombraShown, buttonShown, keepShown;
    bool sombraTicked, keepTicked;
  };
  const Step steps[] = {
      {0, true, true, false, true, false},
      {IDC_OPT_FIRST + 1, false, false, false, true, false},  // "lado a lado"
      {IDC_OPT_FIRST + 2, false, false, true, true, false},   // "Estender "
      {IDC_CHECKP, false, true, true, true, true},
      {IDC_OPT_FIRST, true, true, false, true, true},  // "Centralizar"
      {IDC_OPT_FIRST + 1, false, false, false, true, true},
      {IDC_OPT_FIRST, true, true, false, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.click);
    if (s.click != 0) {
      HWND clicked = Control(s.click);
      Click(Centre(clicked));
      EXPECT_TRUE(WaitFor([&] { return Ticked(clicked); }));
      EXPECT_EQ(FocusOf(form), Control(IDP_PICTURE2));
    }
    EXPECT_EQ(IsWindowVisible(sombra) != FALSE, s.sombraShown);
    EXPECT_EQ(IsWindowVisible(button) != FALSE, s.buttonShown);
    EXPECT_EQ(IsWindowVisible(keep) != FALSE, s.keepShown);
    EXPECT_EQ(Ticked(sombra), s.sombraTicked);
    EXPECT_EQ(Ticked(keep), s.keepTicked);
  }

  Click(Centre(button));  // "Escolher Plano de fundo"
  EXPECT_TRUE(WaitFor([&] { return VisiblePages(form) == 1 << 2; }));
  DeleteFileW(IniPath().c_str());
  Close();
  EXPECT_EQ(IniValue("Position"), "1");
  EXPECT_EQ(IniValue("CheckSombra"), Word(true));
  EXPECT_EQ(IniValue("propor\xE7\xE3o"), Word(true));  // hidden, still ticked
}

// ---- Page 3: backgrounds ----

TEST_F(Pages, TheLastTextureTurnsTheBackgroundOffAndTheOptionTicksAllNine) {
  Start({"Borda=True", "Texturas=,5,"});
  ShowPage(3);
  HWND borda = Control(IDC_CHKBORDA);
  auto texture = [&](int n) { return Control(IDC_CHECK1_FIRST + n - 1); };
  auto expectBoxes = [&](bool enabled, int ticked) {  // ticked: -1 all, else the one ticked
    for (int n = 1; n <= 9; ++n) {
      EXPECT_EQ(IsWindowEnabled(texture(n)) != FALSE, enabled) << n;
      EXPECT_EQ(Ticked(texture(n)), ticked == -1 || ticked == n) << n;
    }
  };
  EXPECT_TRUE(Ticked(borda));
  expectBoxes(true, 5);

  Click(Centre(texture(5)));
  EXPECT_TRUE(WaitFor([&] { return !Ticked(borda); }));
  expectBoxes(false, 0);

  Click(Centre(borda));
  EXPECT_TRUE(WaitFor([&] { return Ticked(borda); }));
  expectBoxes(true, -1);

  Click(Centre(texture(2)));
  EXPECT_TRUE(WaitFor([&] { return !Ticked(texture(2)); }));
  DeleteFileW(IniPath().c_str());
  Close();
  EXPECT_EQ(IniValue("Borda"), Word(true));
  EXPECT_EQ(IniValue("Texturas"), ",1,3,4,5,6,7,8,9,");
}

// ---- Page 4: About ----

TEST_F(Pages, LinksOpenTheirTargetsOnceAndNothingWhenNoProgramIsRegistered) {
  // First a program of the test's own opens the links' schemes and notes
  // what it is given; then nothing is registered for them, so that no
  // browser or mail program can start, here or outside Wine.
  const std::wstring opened = Documents() + L"links.txt";
  DeleteFileW(opened.c_str());
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring note =
      L"\"" + std::wstring(system) + L"\\cmd.exe\" /c echo %1>>\"" + opened + L"\"";
  const std::wstring schemes[] = {L"http", L"https", L"mailto"};
  for (const std::wstring& scheme : schemes)
    SetRegText(HKEY_CLASSES_ROOT, (scheme + L"\\shell\\open\\command").c_str(), nullptr, note);

  Start({"Trocar=2"});
  ShowPage(4);
  HWND about = Descendant(form, IDP_FRAME4);
  auto clickLinks = [&](const std::function<void(int)>& after) {
    for (int link : {IDL_LABEL22, IDL_LABEL23, IDL_LABEL7}) {
      const PixelRect r = TwipsToPixels(FindItem(link)->place);
      Click(OnScreen(about, r.left + 4, (r.top + r.bottom) / 2));
      after(link);
    }
  };
  const std::string targets[] = {"mailto:suporte@quandor.example",
                                 "https://www.quandor.example/html/vistrel.html",
                                 "https://commons.wikimedia.org/"};
  std::string expected;
  clickLinks([&](int link) {
    expected += targets[link == IDL_LABEL22 ? 0 : link == IDL_LABEL23 ? 1 : 2] + "\r\n";
    EXPECT_TRUE(WaitFor([&] { return ReadBytes(opened) == expected; })) << ReadBytes(opened);
  });
  auto noteRuns = [] { return Processes().count(L"cmd.exe") > 0; };
  EXPECT_TRUE(WaitFor([&] { return !noteRuns(); }));

  for (const std::wstring& scheme : schemes) RegDeleteTreeW(HKEY_CLASSES_ROOT, scheme.c_str());
  const std::multiset<std::wstring> before = Processes();
  clickLinks([&](int link) {
    Pause(500);
    EXPECT_EQ(DialogNow(), nullptr) << link;
  });
  EXPECT_EQ(Processes(), before);
  EXPECT_EQ(ReadBytes(opened), expected);
  EXPECT_EQ(VisiblePages(form), 1 << 3);

  // Still usable: the menu answers and closing writes the settings.
  ShowPage(1);
  DeleteFileW(IniPath().c_str());
  Close();
  EXPECT_EQ(IniValue("Trocar"), "2");
}

// ---- Every page by every road that shows it: the keyboard ----

TEST_F(Pages, NoHiddenControlKeepsTheFocusAndTheWindowAnswersEveryKey) {
  auto click = [&](int id) { return [&, id] { Click(ItemCentre(form, id)); }; };
  struct Road {
    const char* name;
    int from;                    // the page left behind
    int focused;                 // its control that a click gives the focus, and keeps it
    std::function<void()> take;  // the road; none where that click takes it
    int page;                    // the page it shows
  };
  const Road roads[] = {
      {"menu to page 2, leaving the folder field", 1, IDE_TEXT1, click(IDL_LBMENU_FIRST + 1), 2},
      {"menu to page 3, leaving \"Sombra interna\"", 2, IDC_CHECKSOMBRA,
       click(IDL_LBMENU_FIRST + 2), 3},
      {"bullet to page 4, leaving a texture box", 3, IDC_CHECK1_FIRST + 8,
       click(IDG_IMGMENU_FIRST + 3), 4},
      {"menu to page 1, leaving the chosen position", 2, IDC_OPT_FIRST, click(IDL_LBMENU_FIRST), 1},
      {"a click on \"Escolher Plano de fundo\" to page 3", 2, IDB_CMDBORDA, nullptr, 3},
      {"Space on \"Escolher Plano de fundo\" to page 3", 2, IDC_CHECKSOMBRA,
       [&] {
         Keys({VK_SHIFT, VK_TAB});
         EXPECT_TRUE(WaitFor([&] { return FocusOf(form) == Control(IDB_CMDBORDA); }));
         Key(VK_SPACE);
       },
       3},
  };
  const struct {
    const char* name;
    WORD vk;
  } keys[] = {{"a letter", 'X'}, {"Space", VK_SPACE}, {"Tab", VK_TAB}};
  // A window that runs and answers: the one there is, or a new one.
  auto running = [&] {
    if (child && child->Wait(0) == STILL_ACTIVE && Answers(form)) return;
    child.reset();  // a window that hangs is ended here
    Start({"Position=1", "Trocar=2", "Borda=True", "Texturas=,1,2,3,4,5,6,"});
  };
  auto showing = [&](int page) {
    return WaitFor([&] { return VisiblePages(form) == 1 << (page - 1); });
  };

  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    running();
    ASSERT_NE(form, nullptr);
    ShowPage(road.from);
    HWND focused = Control(road.focused);
    Click(Centre(focused));
    if (road.take) {
      ASSERT_TRUE(WaitFor([&] { return FocusOf(form) == focused; })) << "the focus to begin with";
      road.take();
    }
    ASSERT_TRUE(showing(road.page));
    EXPECT_EQ(HiddenFocus(form), nullptr) << "once the page is shown";
    for (const auto& key : keys) {
      Key(key.vk);
      Pause(150);  // a message sent now would be answered before the key is read
      if (!Answers(form)) {
        ADD_FAILURE() << "the window stopped answering by " << key.name;
        break;
      }
      EXPECT_EQ(HiddenFocus(form), nullptr) << "after " << key.name;
      EXPECT_TRUE(showing(road.page)) << "after " << key.name;
    }
  }

  // Escape changes nothing; the "&OK" mnemonic closes the window, which
  // writes the settings: the folder field took none of the keys above.
  running();
  ASSERT_NE(form, nullptr);
  ShowPage(4);
  DeleteFileW(IniPath().c_str());
  Key(VK_ESCAPE);
  EXPECT_TRUE(Answers(form));
  EXPECT_EQ(child->Wait(300), static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_FALSE(FileExists(IniPath()));
  Key('O');
  EXPECT_EQ(child->Wait(10000), 0u);
  EXPECT_EQ(IniValue("Pasta"), Ansi(folder) + "\\");  // as loading left it
  EXPECT_EQ(IniValue("Trocar"), "2");
}

TEST_F(Pages, ActivatedAgainTheWindowGivesTheFocusBackOnlyToAShownControl) {
  // The focus is on "Sombra interna" when another window takes the
  // foreground; then another program shows page 3 by a click on its menu
  // entry. A click on the window brings it back, but not the focus on the
  // box that is hidden now.
  Start({"Position=1", "Trocar=2"});
  ShowPage(2);
  HWND sombra = Control(IDC_CHECKSOMBRA);
  Click(Centre(sombra));
  ASSERT_TRUE(WaitFor([&] { return FocusOf(form) == sombra; }));
  const std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&DestroyWindow)> other(
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr,
                      nullptr, nullptr),
      DestroyWindow);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other.get());
  ASSERT_TRUE(WaitFor([&] { return FocusOf(form) != sombra; })) << "the window kept the focus";

  const PixelRect entry = TwipsToPixels(FindItem(IDL_LBMENU_FIRST + 2)->place);
  const LPARAM at = MAKELPARAM((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
  PostMessageW(form, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(form, WM_LBUTTONUP, 0, at);
  ASSERT_TRUE(WaitFor([&] { return VisiblePages(form) == 1 << 2; }));

  Click(OnScreen(form, 300, 370));  // the work area below the pages
  EXPECT_TRUE(WaitFor([&] { return FocusOf(form) == Control(IDP_PICTURE2); }))
      << "the focus is on control " << GetDlgCtrlID(FocusOf(form));
  Key('X');
  Pause(150);
  EXPECT_TRUE(Answers(form));
  Close();
}

}  // namespace
}  // namespace vistrel::e2e
