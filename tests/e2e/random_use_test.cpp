// The settings window tried as a new user might, under Wine and Xvfb: a few
// hundred random clicks, drags and keys anywhere over it, every message box
// and the folder chooser answered as they come, the window started again
// whenever it closes. After every batch of steps the window must answer and
// no hidden control may hold the focus; every close must write every key.
// The run is seeded: VISTREL_RANDOM_SEED and VISTREL_RANDOM_STEPS replay one,
// and a failure prints the seed and every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/window_support.h"

namespace vistrel::e2e {
namespace {

constexpr uint32_t kSeed = 17;
constexpr int kSteps = 300;
constexpr int kBatch = 10;
constexpr int kInputPause = 15;  // ms after each input event

uint32_t EnvNumber(const char* name, uint32_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? uint32_t(std::strtoul(text, nullptr, 10)) : fallback;
}

// The keys of a settings file that a close wrote, each in a form that
// loading reads back; the first that is missing or malformed, or "".
std::string BadKey() {
  const std::string yes = Word(true), no = Word(false);
  auto oneOf = [](const std::string& v, std::initializer_list<std::string> all) {
    for (const std::string& a : all)
      if (v == a) return true;
    return false;
  };
  if (IniValue("Pasta") == "<none>") return "Pasta";
  for (const char* key : {"Position", "Trocar"})
    if (!oneOf(IniValue(key), {"1", "2", "3"})) return key + ("=" + IniValue(key));
  for (const char* key : {"Borda", "propor\xE7\xE3o", "CheckSombra"})
    if (!oneOf(IniValue(key), {yes, no})) return key + ("=" + IniValue(key));
  // "," and then the ticked textures in ascending order, each with its ",".
  const std::string list = IniValue("Texturas");
  bool good = list.size() % 2 == 1 && list[0] == ',';
  char last = '0';
  for (size_t i = 1; good && i < list.size(); i += 2) {
    good = list[i] > last && list[i] <= '9' && list[i + 1] == ',';
    last = list[i];
  }
  return good ? "" : "Texturas=" + list;
}

class RandomUse : public ::testing::Test {
 protected:
  std::wstring folder = Documents() + L"Imagens";
  uint32_t seed = EnvNumber("VISTREL_RANDOM_SEED", kSeed);
  int steps = int(EnvNumber("VISTREL_RANDOM_STEPS", kSteps));
  std::mt19937 rng{seed};
  std::vector<std::string> log;  // every step, as it was taken
  int step = 0;
  std::vector<const ViewItem*> targets;  // what a user can aim a click at
  std::unique_ptr<Child> child;
  HWND form = nullptr;
  std::map<int, HWND> children;  // the window's child windows by id, asked once
  int starts = 0;

  void SetUp() override {
    FreshFolder(folder);
    WriteIni({"Pasta=" + Ansi(folder), "Position=1", "Trocar=2"});
    // Nothing opens the About page's links: no browser or mail program
    // starts, here or outside Wine.
    for (const wchar_t* scheme : {L"http", L"https", L"mailto"})
      RegDeleteTreeW(HKEY_CLASSES_ROOT, scheme);
    for (const ViewItem& item : Form1Items()) {
      switch (item.kind) {
        case ViewKind::MenuLabel:
        case ViewKind::MenuBullet:
        case ViewKind::Link:
        case ViewKind::Thumbnail:
        case ViewKind::CheckBox:
        case ViewKind::Option:
        case ViewKind::Edit:
          targets.push_back(&item);
          break;
        case ViewKind::Button:  // OK closes the window: one of the rare steps
          if (item.id != IDB_COMMAND1) targets.push_back(&item);
          break;
        default:
          break;
      }
    }
  }

  void TearDown() override {
    if (!HasFailure()) return;
    std::printf(
        "Random use with seed %u, %d steps (VISTREL_RANDOM_SEED=%u VISTREL_RANDOM_STEPS=%d "
        "run it again):\n",
        seed, steps, seed, steps);
    for (const std::string& line : log) std::printf("  %s\n", line.c_str());
    std::fflush(stdout);
  }

  uint32_t Below(uint32_t n) { return n != 0 ? rng() % n : 0; }
  void Note(const std::string& what) { log.push_back(std::to_string(step) + ": " + what); }

  // A new window; the settings file is removed once it has been read, so
  // that its close must write every key again.
  bool Start() {
    child = std::make_unique<Child>(L"");
    form = child->started() ? FindWindowOf(child->pid(), L"VistrelForm1") : nullptr;
    if (!form || !Answers(form, 20000)) {
      ADD_FAILURE() << "the window did not open (start " << starts + 1 << ")";
      return false;
    }
    ++starts;
    Note("window " + std::to_string(starts) + " open");
    children.clear();
    EnumChildWindows(form, CollectChild, reinterpret_cast<LPARAM>(&children));
    DeleteFileW(IniPath().c_str());
    return true;
  }

  // When the window has closed, or is closing: it ends cleanly and has
  // written every key.
  bool Closed() {
    if (child->Wait(0) == STILL_ACTIVE && IsWindowVisible(form)) return false;
    const DWORD code = child->Wait(10000);
    Note("window closed, exit code " + std::to_string(code));
    EXPECT_EQ(code, 0u) << "the window's process did not end cleanly";
    EXPECT_EQ(BadKey(), "") << "the settings file after a close";
    return true;
  }

  static BOOL CALLBACK CollectChild(HWND h, LPARAM p) {
    (*reinterpret_cast<std::map<int, HWND>*>(p))[GetDlgCtrlID(h)] = h;
    return TRUE;
  }
  HWND Control(int id) const {
    const auto found = children.find(id);
    return found != children.end() ? found->second : nullptr;
  }

  RECT Client() {
    RECT r{};
    GetClientRect(form, &r);
    MapWindowPoints(form, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  POINT AnyPoint() {
    const RECT r = Client();
    return {r.left + LONG(Below(UINT(r.right - r.left))),
            r.top + LONG(Below(UINT(r.bottom - r.top)))};
  }

  // Where a click on the item lands, or false while it is not shown.
  bool Aim(const ViewItem& item, POINT& at) {
    if (HWND control = Control(item.id)) {  // a real control
      if (!IsWindowVisible(control)) return false;
      at = Centre(control);
      return true;
    }
    HWND container = item.container == IDP_FORM1 ? form : Control(item.container);
    if (!container || !IsWindowVisible(container)) return false;
    const PixelRect r = TwipsToPixels(item.place);
    // A link is its text, which starts at the label's left edge.
    at = OnScreen(container, item.kind == ViewKind::Link ? r.left + 4 : (r.left + r.right) / 2,
                  (r.top + r.bottom) / 2);
    return true;
  }

  // A drag that never takes the window off the screen.
  void RandomDrag() {
    const RECT frame = Client();
    const bool onBand = Below(3) == 0;
    POINT from = AnyPoint();
    if (onBand) from.y = frame.top + LONG(Below(80));
    POINT to = AnyPoint();
    to.x =
        std::clamp(to.x, from.x - frame.left, from.x + GetSystemMetrics(SM_CXSCREEN) - frame.right);
    to.y =
        std::clamp(to.y, from.y - frame.top, from.y + GetSystemMetrics(SM_CYSCREEN) - frame.bottom);
    const bool right = Below(5) == 0;
    Note("drag with the " + std::string(right ? "right" : "left") + " button from " +
         std::to_string(from.x - frame.left) + "," + std::to_string(from.y - frame.top) + " to " +
         std::to_string(to.x - frame.left) + "," + std::to_string(to.y - frame.top));
    Drag(from, to, {right ? DWORD(MOUSEEVENTF_RIGHTDOWN) : DWORD(MOUSEEVENTF_LEFTDOWN)},
         kInputPause);
    if (!onBand || right) return;
    // The window follows the pointer: the next step aims once it stands still.
    RECT before = Client();
    WaitFor(
        [&] {
          Pause(50);
          const RECT now = Client();
          const bool still = EqualRect(&now, &before) != FALSE;
          before = now;
          return still;
        },
        2000);
  }

  void RandomKey() {
    struct Choice {
      const char* name;
      std::vector<WORD> keys;
    };
    static const std::vector<Choice> choices = {
        {"Space", {VK_SPACE}}, {"Tab", {VK_TAB}},        {"Shift+Tab", {VK_SHIFT, VK_TAB}},
        {"Left", {VK_LEFT}},   {"Right", {VK_RIGHT}},    {"Up", {VK_UP}},
        {"Down", {VK_DOWN}},   {"Backspace", {VK_BACK}}, {"Delete", {VK_DELETE}},
        {"Home", {VK_HOME}},   {"End", {VK_END}},        {"Escape", {VK_ESCAPE}},
    };
    // Letters and digits as often as the keys above together; "O" is the
    // OK button's mnemonic, among the rare closing steps.
    if (Below(2) == 0) {
      static const char kTyped[] = "ABCDEFGHIJKLMNPQRSTUVWXYZ0123456789";
      const char c = kTyped[Below(sizeof kTyped - 1)];
      Note(std::string("key ") + c);
      Keys({WORD(c)}, kInputPause);
      return;
    }
    const Choice& choice = choices[Below(UINT(choices.size()))];
    Note(std::string("key ") + choice.name);
    Keys(choice.keys, kInputPause);
  }

  void RandomClose() {
    switch (Below(4)) {
      case 0:
        Note("key Enter");
        Keys({VK_RETURN}, kInputPause);
        break;
      case 1:
        Note("key O");
        Keys({'O'}, kInputPause);
        break;
      case 2:
        Note("key Alt+F4");
        Keys({VK_MENU, VK_F4}, kInputPause);
        break;
      default:
        Note("click on OK");
        Click(Centre(Control(IDB_COMMAND1)), kInputPause);
        break;
    }
  }

  void ClickAnywhere() {
    const POINT at = AnyPoint();
    const RECT r = Client();
    Note("click at " + std::to_string(at.x - r.left) + "," + std::to_string(at.y - r.top));
    Click(at, kInputPause);
  }

  // A click on one of the controls shown now.
  void ClickOnItem() {
    std::vector<std::pair<const ViewItem*, POINT>> shown;
    for (const ViewItem* item : targets)
      if (POINT at{}; Aim(*item, at)) shown.push_back({item, at});
    if (shown.empty()) return ClickAnywhere();
    const auto& [item, at] = shown[Below(UINT(shown.size()))];
    Note("click on item " + std::to_string(item->id) +
         (item->caption ? " \"" + std::string(item->caption) + "\"" : std::string()));
    Click(at, kInputPause);
  }

  void RandomStep() {
    const uint32_t kind = Below(100);
    if (kind < 30)
      ClickAnywhere();
    else if (kind < 60)
      ClickOnItem();
    else if (kind < 71)
      RandomDrag();
    else if (kind < 99)
      RandomKey();
    else
      RandomClose();
  }

  // Answers every message box and the folder chooser shown now, each with
  // one of its buttons at random.
  bool AnswerBoxes() {
    // A box or the chooser is modal: the window stays disabled while one is open.
    for (int answered = 0; answered < 5 && IsWindow(form) && !IsWindowEnabled(form); ++answered) {
      WindowSearch s{child->pid(), L"#32770", nullptr};
      EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&s));
      if (!s.found) return true;
      std::vector<int> buttons;
      for (int id : {IDOK, IDCANCEL, IDYES, IDNO})
        if (HWND b = GetDlgItem(s.found, id); b && IsWindowVisible(b) && IsWindowEnabled(b))
          buttons.push_back(id);
      if (buttons.empty()) buttons.push_back(IDCANCEL);
      const int id = buttons[Below(UINT(buttons.size()))];
      Note("box \"" + Ansi(WindowText(s.found)) + "\" answered with button " + std::to_string(id));
      Answer(s.found, id);
      if (!WaitFor([&] { return !IsWindow(s.found); })) {
        // A chooser may refuse its OK: Cancel never is.
        Answer(s.found, IDCANCEL);
        if (!WaitFor([&] { return !IsWindow(s.found); })) {
          ADD_FAILURE() << "a box that no answer closes";
          return false;
        }
      }
      Pause(100);  // a box may follow another
    }
    return true;
  }

  // The window answers, and no hidden control holds the focus.
  bool Sound() {
    if (!Answers(form)) {
      if (!IsWindowVisible(form)) return true;  // it is closing
      ADD_FAILURE() << "the window stopped answering by step " << step;
      return false;
    }
    HWND hidden = IsWindowVisible(form) ? HiddenFocus(form) : nullptr;
    EXPECT_EQ(hidden, nullptr) << "a hidden control holds the focus at step " << step
                               << " (control id " << GetDlgCtrlID(hidden) << ")";
    return hidden == nullptr;
  }
};

TEST_F(RandomUse, ClicksDragsAndKeysNeverStopTheWindowAndEveryCloseWritesEveryKey) {
  ASSERT_TRUE(Start());
  for (step = 1; step <= steps; ++step) {
    RandomStep();
    if (!AnswerBoxes()) return;
    if (Closed()) {
      if (HasFailure() || !Start()) return;
    } else if (step % kBatch == 0 && !Sound()) {
      return;
    }
  }
  step = steps;

  // The end: what is open is answered, and the last close writes every key.
  ASSERT_TRUE(AnswerBoxes());
  if (!Closed()) {
    ASSERT_TRUE(Sound());
    PostMessageW(form, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Closed(); }, 10000)) << "the last window never closed";
  }
  RecordProperty("windows", starts);
}

}  // namespace
}  // namespace vistrel::e2e
