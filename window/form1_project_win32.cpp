// Projecting the model onto the screen: the real controls' values, enabled
// and visible flags, the panes' places and stacking, and the painted parts
// that changed.
#include "window/form1_view_win32.h"

#include "platform/text_win32.h"

namespace vistrel {

namespace {

bool SameLayer(const ImageLayer& a, const ImageLayer& b) {
  return a.picture == b.picture && a.visible == b.visible && a.stretch == b.stretch &&
         a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

bool Shown(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

void SetShown(HWND hwnd, bool shown) {
  if (hwnd && Shown(hwnd) != shown) ShowWindow(hwnd, shown ? SW_SHOWNA : SW_HIDE);
}

// Moves and sizes a child to r (its parent's pixels) unless it stands there.
void Place(HWND hwnd, const PixelRect& r) {
  if (!hwnd) return;
  RECT now{};
  GetWindowRect(hwnd, &now);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&now), 2);
  if (now.left == r.left && now.top == r.top && now.right == r.right && now.bottom == r.bottom)
    return;
  SetWindowPos(hwnd, nullptr, r.left, r.top, r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

HWND Form1View::Control(int id) const {
  auto found = controls_.find(id);
  return found != controls_.end() ? found->second : nullptr;
}

void Form1View::Project() {
  if (!hwnd_) return;
  struct Flag {
    bool& on;
    explicit Flag(bool& f) : on(f) { on = true; }
    ~Flag() { on = false; }
  } projecting(projecting_);  // the controls' own notifications are not the user's
  ProjectControls();
  ProjectPanes();
  KeepFocusShown();
  ProjectPainted();
}

void Form1View::ProjectControls() {
  auto check = [this](int id, bool ticked) {
    HWND h = Control(id);
    const WPARAM value = ticked ? BST_CHECKED : BST_UNCHECKED;
    if (h && static_cast<WPARAM>(SendMessageW(h, BM_GETCHECK, 0, 0)) != value)
      SendMessageW(h, BM_SETCHECK, value, 0);
  };
  auto box = [&](int id, const CheckBoxState& state) {
    check(id, state.value == 1);
    HWND h = Control(id);
    if (h && (IsWindowEnabled(h) != FALSE) != state.enabled) EnableWindow(h, state.enabled);
    SetShown(h, state.visible);
  };
  box(IDC_CHECKP, model_.CheckP());
  box(IDC_CHECKSOMBRA, model_.CheckSombra());
  box(IDC_CHKBORDA, model_.ChkBorda());
  for (int n = 1; n <= 9; ++n) box(IDC_CHECK1_FIRST + n - 1, model_.Check1(n));
  for (int i = 1; i <= 3; ++i) {
    check(IDC_OPT_FIRST + i - 1, model_.Opt(i));
    check(IDC_OPTTROCAR_FIRST + i - 1, model_.OPTTrocar(i));
  }
  SetShown(Control(IDB_CMDBORDA), model_.CmdBordaVisible());

  if (HWND text1 = Control(IDE_TEXT1)) {
    const std::wstring wanted = Utf8ToWide(model_.Text1());
    const int length = GetWindowTextLengthW(text1);
    std::wstring now(size_t(length) + 1, L'\0');
    now.resize(size_t(GetWindowTextW(text1, now.data(), length + 1)));
    if (now != wanted) SetWindowTextW(text1, wanted.c_str());
  }
}

void Form1View::ProjectPanes() {
  // The window's size; its place is Windows' once shown.
  RECT frame{};
  GetWindowRect(hwnd_, &frame);
  const int width = Pixels({0, 0, model_.FormWidth(), 0}).width();
  const int height = Pixels({0, 0, 0, model_.FormHeight()}).height();
  if (frame.right - frame.left != width || frame.bottom - frame.top != height)
    SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  for (int k = 1; k <= 4; ++k) {
    const PageState& page = model_.Pic(k);
    Place(panes_[IDP_PIC_FIRST + k - 1].hwnd,
          Pixels({page.left, page.top, page.width, page.height}));
  }
  const std::array<int, 4>& order = model_.PagesFrontToBack();
  if (order != painted_.pageOrder) {
    for (auto k = order.rbegin(); k != order.rend(); ++k) {
      HWND page = panes_[IDP_PIC_FIRST + *k - 1].hwnd;
      if (page) SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    painted_.pageOrder = order;
  }
  for (int k = 1; k <= 4; ++k) SetShown(panes_[IDP_PIC_FIRST + k - 1].hwnd, model_.Pic(k).visible);

  if (model_.Picture2Top() != painted_.barTop) {
    const ViewItem* bar = FindItem(IDP_PICTURE2);
    TwipRect place = bar->place;
    place.top = model_.Picture2Top();
    Place(panes_[IDP_PICTURE2].hwnd, Pixels(place));
    painted_.barTop = model_.Picture2Top();
  }
}

void Form1View::KeepFocusShown() {
  // Hiding a page leaves the focus where it was: keys would act on a control
  // the user cannot see, and the dialog manager's search for a mnemonic,
  // which starts at the focus and never enters a hidden pane, would never
  // come back to it and never end.
  HWND focus = GetFocus();
  if (!focus || !IsChild(hwnd_, focus) || IsWindowVisible(focus)) return;
  if (!FocusPicture2()) SetFocus(hwnd_);
}

void Form1View::ProjectPainted() {
  Painted now;
  now.label1 = model_.Label1();
  now.label6 = model_.Label6();
  now.label8 = model_.Label8();
  now.label17 = model_.Label17();
  now.layers = {model_.Image7(), model_.Image2(), model_.ImgLL(), model_.Image10(),
                model_.Image9()};
  now.back4 = model_.Picture4BackColor();
  now.back6 = model_.Picture6BackColor();
  now.barTop = painted_.barTop;
  now.pageOrder = painted_.pageOrder;

  if (now.label1 != painted_.label1) InvalidateItem(IDL_LABEL1);
  if (now.label8 != painted_.label8) InvalidateItem(IDL_LABEL8);
  if (now.label17 != painted_.label17) InvalidateItem(IDL_LABEL17);
  if (now.label6 != painted_.label6) InvalidateItem(IDP_PICTURE2);
  bool position = now.back4 != painted_.back4, backgrounds = now.back6 != painted_.back6;
  for (size_t i = 0; i < now.layers.size(); ++i) {
    if (SameLayer(now.layers[i], painted_.layers[i])) continue;
    (i < 3 ? position : backgrounds) = true;
  }
  if (position) InvalidateItem(IDG_PICTURE4);
  if (backgrounds) InvalidateItem(IDG_PICTURE6);
  painted_ = std::move(now);
}

void Form1View::InvalidateItem(int id) {
  const ViewItem* item = FindItem(id);
  if (!item) return;
  if (auto pane = panes_.find(id); pane != panes_.end()) {
    if (pane->second.hwnd) InvalidateRect(pane->second.hwnd, nullptr, FALSE);
    return;
  }
  // Painted items inside painted ones (a screen area in its monitor) are
  // drawn by the window that holds the outer one.
  PixelRect r = Pixels(item->place);
  int container = item->container;
  while (container != IDP_FORM1 && panes_.find(container) == panes_.end()) {
    const ViewItem* outer = FindItem(container);
    if (!outer) return;
    const PixelRect o = Pixels(outer->place);
    r = {r.left + o.left, r.top + o.top, r.right + o.left, r.bottom + o.top};
    container = outer->container;
  }
  HWND hwnd = container == IDP_FORM1 ? hwnd_ : panes_[container].hwnd;
  const RECT rect{r.left, r.top, r.right, r.bottom};
  if (hwnd) InvalidateRect(hwnd, &rect, FALSE);
}

}  // namespace vistrel
