// The settings window: building it from the layout table, its window
// procedures, the frame's events (menu, dragging, OK, closing) and the loop.
#include "window/form1_view_win32.h"

#include <shellapi.h>
#include <windowsx.h>

#include <new>

#include "assets/resource_ids.h"
#include "platform/platform_win32.h"
#include "platform/text_win32.h"
#include "settings/config.h"
#include "window/folder_chooser_win32.h"
#include "window/form1_window_win32.h"

namespace vistrel {

namespace {

int IndexOf(int id, int first, int count) {
  // Gives the 1-based index within the id range, or 0 outside it: with first 200 and count 3, id
  // 201 gives 2 and id 203 gives 0.
  return id >= first && id < first + count ? id - first + 1 : 0;
}

// The resolution of the screen as the user logged on: the window is laid
// out at it once; a monitor of another scale shows it as Windows stretches it.
int SystemDpi() {
  HDC screen = GetDC(nullptr);
  // The result is 0 when the screen DC cannot be had, and WindowScale receives that 0 as it is.
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi;
}

}  // namespace

Form1View::Form1View(HINSTANCE instance, Form1Model& model, Win32Platform& platform,
                     const ProcessSettings& process)
    : instance_(instance), model_(model), platform_(platform), process_(process) {}

Form1View::~Form1View() {
  // The model's callbacks capture this view, so they are cleared before the view goes.
  model_.FocusPicture2 = nullptr;
  model_.ChooseFolder = nullptr;
  if (hwnd_) {
    unloaded_ = true;  // no settings are written by a window torn down here
    // Destroying runs WM_DESTROY, which clears the owner window and posts the quit message.
    DestroyWindow(hwnd_);
  }
}

bool Form1View::RegisterClasses() {
  WNDCLASSEXW frame{};
  frame.cbSize = sizeof(frame);
  frame.lpfnWndProc = FrameProc;
  frame.hInstance = instance_;
  frame.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  frame.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(IDI_VISTREL));
  frame.lpszClassName = kForm1ClassName;
  // The pane class copies the frame's settings but takes PaneProc and no icon.
  WNDCLASSEXW pane = frame;
  pane.lpfnWndProc = PaneProc;
  pane.hIcon = nullptr;
  pane.lpszClassName = kPaneClassName;
  auto registered = [&](const WNDCLASSEXW& c) {
    // A class already registered in this process counts as success, so registration failing only
    // for that reason does not stop Create.
    return RegisterClassExW(&c) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  };
  return registered(frame) && registered(pane);
}

bool Form1View::Create() {
  if (!RegisterClasses()) return false;
  // The scale is fixed once here; every Pixels conversion and ItemAt hit test uses it.
  scale_ = WindowScale(SystemDpi());
  art_ = std::make_unique<Form1Art>(instance_, platform_, scale_);
  CreateFonts();
  white_.Reset(CreateSolidBrush(RGB(255, 255, 255)));

  const int width = Pixels({0, 0, model_.FormWidth(), 0}).width();
  const int height = Pixels({0, 0, 0, model_.FormHeight()}).height();
  // A borderless tool window: no title bar, no frame, not in the task bar.
  hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT, kForm1ClassName, L"Form1",
                          WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU, 0, 0, width, height, nullptr,
                          nullptr, instance_, this);
  if (!hwnd_) return false;
  platform_.SetOwnerWindow(hwnd_);
  // Children are made in table order, so each container must come before what it holds; otherwise
  // ParentOf gives null and creation fails.
  if (!CreateChildren()) return false;
  // Projecting here puts the model's state onto the new controls before the window is first shown.
  Project();
  return true;
}

HWND Form1View::ParentOf(const ViewItem& item) const {
  // Items on the form hang on the frame, and the others on the pane of their container, or on
  // nothing when that pane has not been made.
  if (item.container == IDP_FORM1) return hwnd_;
  auto pane = panes_.find(item.container);
  return pane != panes_.end() ? pane->second.hwnd : nullptr;
}

HWND Form1View::CreatePane(const ViewItem& item) {
  HWND parent = ParentOf(item);
  if (!parent) return nullptr;
  // The Pane's address goes to PaneProc as the create parameter, and PaneProc stores it and fills
  // pane.hwnd while the window is being created.
  Pane& pane = panes_[item.id];
  pane.view = this;
  pane.item = &item;
  const PixelRect r = Pixels(item.place);
  DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  // Pages start hidden; ProjectPanes shows the ones the model marks visible.
  if (item.kind != ViewKind::Page) style |= WS_VISIBLE;
  if (item.kind == ViewKind::Bar) style |= WS_TABSTOP;  // the focus comes back here
  return CreateWindowExW(WS_EX_CONTROLPARENT, kPaneClassName, L"", style, r.left, r.top, r.width(),
                         r.height(), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)),
                         instance_, &pane);
}

HWND Form1View::CreateControl(const ViewItem& item) {
  HWND parent = ParentOf(item);
  if (!parent) return nullptr;
  const wchar_t* cls = L"BUTTON";
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;
  DWORD exStyle = 0;
  switch (item.kind) {
    case ViewKind::Button:
      // Command1 is the default push button, matching the DM_GETDEFID answer, so IsDialogMessage
      // presses it on Enter.
      style |= item.id == IDB_COMMAND1 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      break;
    case ViewKind::CheckBox:
      style |= BS_CHECKBOX;  // the model ticks it, not the button itself
      break;
    case ViewKind::Option:
      style |= BS_RADIOBUTTON;
      // Only the first option of a group starts the group and takes Tab; the arrows move between
      // the rest.
      if (item.index == 1)
        style |= WS_GROUP;
      else
        style &= ~DWORD(WS_TABSTOP);
      break;
    case ViewKind::Edit:
      cls = L"EDIT";
      style |= ES_AUTOHSCROLL;
      exStyle |= WS_EX_CLIENTEDGE;
      break;
    default:
      // Other kinds get no real control here.
      return nullptr;
  }
  const PixelRect r = Pixels(item.place);
  const std::wstring caption = Utf8ToWide(item.caption ? item.caption : "");
  HWND hwnd = CreateWindowExW(
      exStyle, cls, caption.c_str(), style, r.left, r.top, r.width(), r.height(), parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance_, nullptr);
  if (hwnd) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(Font(item.font)), FALSE);
  return hwnd;
}

bool Form1View::CreateChildren() {
  for (const ViewItem& item : Form1Items()) {
    switch (item.kind) {
      case ViewKind::Page:
      case ViewKind::Frame:
      case ViewKind::Bar: {
        if (!CreatePane(item)) return false;
        break;
      }
      case ViewKind::Button:
      case ViewKind::CheckBox:
      case ViewKind::Option:
      case ViewKind::Edit: {
        HWND hwnd = CreateControl(item);
        if (!hwnd) return false;
        // Controls are kept by id for later lookups through Control().
        controls_[item.id] = hwnd;
        break;
      }
      default:
        break;  // painted by its container
    }
  }
  return true;
}

void Form1View::Show() {
  // Centred on the screen, as the window first appears.
  RECT r{};
  GetWindowRect(hwnd_, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // The window is centred on the primary screen: a 600-pixel-wide window on a 1920-pixel screen
  // goes to x 660.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  SetForegroundWindow(hwnd_);
  // The model's callbacks are attached only once the window is visible, which FocusPicture2 needs;
  // WM_DESTROY and the destructor detach them.
  model_.FocusPicture2 = [this] { return FocusPicture2(); };
  model_.ChooseFolder = [this](const std::string& initial, const std::string& title) {
    return vistrel::BrowseForFolder(initial, hwnd_, title);
  };
  FocusPicture2();
}

int Form1View::Run() {
  MSG msg{};
  int code = 0;
  for (;;) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // WM_QUIT ends the loop with its exit code, the 0 that WM_DESTROY posts.
    if (got == 0) {
      code = static_cast<int>(msg.wParam);
      break;
    }
    // An error from GetMessageW stops the loop with code 0.
    if (got == -1) break;
    // Tab, the option groups' arrows and Enter for the default button.
    if (hwnd_ && IsDialogMessageW(hwnd_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return code;
}

bool Form1View::FocusPicture2() {
  auto bar = panes_.find(IDP_PICTURE2);
  // This fails when the bar was never made or the frame is hidden, and the callers then fall back
  // to another target.
  if (bar == panes_.end() || !IsWindowVisible(hwnd_)) return false;
  SetFocus(bar->second.hwnd);
  // SetFocus can fail, so success is judged by reading the focus back.
  return GetFocus() == bar->second.hwnd;
}

// ---- Window procedures ----

LRESULT CALLBACK Form1View::FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // WM_NCCREATE is the first message that carries the create parameter. Storing the view in the
  // user data lets later messages find it, and hwnd_ is set before CreateWindowExW returns.
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    auto* view = static_cast<Form1View*>(create->lpCreateParams);
    view->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
  }
  auto* view = reinterpret_cast<Form1View*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages before WM_NCCREATE, or after WM_NCDESTROY has cleared the pointer, go to the default
  // procedure.
  if (!view) return DefWindowProcW(hwnd, msg, wp, lp);
  try {
    return view->OnFrameMessage(msg, wp, lp);
  } catch (...) {
    return DefWindowProcW(hwnd, msg, wp, lp);  // nothing escapes to Windows
  }
}

LRESULT CALLBACK Form1View::PaneProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    auto* pane = static_cast<Pane*>(create->lpCreateParams);
    pane->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pane));
  }
  auto* pane = reinterpret_cast<Pane*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // A pane with no view attached is left to the default procedure.
  if (!pane || !pane->view) return DefWindowProcW(hwnd, msg, wp, lp);
  try {
    return pane->view->OnPaneMessage(*pane, msg, wp, lp);
  } catch (...) {
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

LRESULT Form1View::OnFrameMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PaintDc dc(hwnd_);
      RECT r{};
      GetClientRect(hwnd_, &r);
      // Because WM_ERASEBKGND returns 1, this paint has to cover the whole client area.
      PaintFrame(dc.get(), r.right, r.bottom);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      OnButtonDown(msg, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      OnButtonUp(msg, wp, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(wp, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_CAPTURECHANGED:
      // Lost capture drops any press in progress, so a later button-up is not taken as a click.
      pressed_ = 0;
      return 0;
    case WM_SETCURSOR:
      // Only the frame's own client area is handled here; anything else falls to the default
      // cursor logic.
      if (OnSetCursor(reinterpret_cast<HWND>(wp), LOWORD(lp))) return TRUE;
      break;
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Static and button controls on the frame draw on white.
      SetBkColor(reinterpret_cast<HDC>(wp), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(white_.get());
    case DM_GETDEFID:
      // Tells IsDialogMessage that Command1 is the default button for Enter.
      return MAKELRESULT(IDB_COMMAND1, DC_HASDEFID);
    case WM_ACTIVATE:
      OnActivate(LOWORD(wp) != WA_INACTIVE);
      return 0;
    case WM_CLOSE:  // the system's close command, Alt+F4, another program
      Unload();
      return 0;
    case WM_QUERYENDSESSION:
      // Log-off or shutdown: the settings are written before Windows goes on.
      if (!unloaded_ && !savedForSessionEnd_) {
        savedForSessionEnd_ = true;
        model_.Form1QueryUnload(platform_, process_);
      }
      return TRUE;
    case WM_ENDSESSION:
      if (wp) {
        // This covers a session end whose query did no save. The window then goes without passing
        // through Unload, so nothing is saved twice.
        if (!unloaded_ && !savedForSessionEnd_) model_.Form1QueryUnload(platform_, process_);
        unloaded_ = true;
        DestroyWindow(hwnd_);
      } else {
        savedForSessionEnd_ = false;  // the session goes on; a later close writes again
      }
      return 0;
    case WM_DESTROY:
      // The window is gone: the platform loses its owner and the model's callbacks into this view
      // are cleared.
      platform_.SetOwnerWindow(nullptr);
      model_.FocusPicture2 = nullptr;
      model_.ChooseFolder = nullptr;
      // Any destruction of the frame, the destructor's included, ends the message loop.
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      // From here on FrameProc finds no view, and a null hwnd_ keeps Run and the destructor off
      // the dead handle.
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT Form1View::OnPaneMessage(Pane& pane, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PaintDc dc(pane.hwnd);
      RECT r{};
      GetClientRect(pane.hwnd, &r);
      PaintPane(pane, dc.get(), r.right, r.bottom);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // The pages and their frames are white, and so is what sits on them.
      SetBkColor(reinterpret_cast<HDC>(wp), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(white_.get());
    case WM_LBUTTONDOWN:
      OnPaneButtonDown(pane, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_LBUTTONUP:
      OnPaneButtonUp(pane, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_MOUSEMOVE:
      OnPaneMouseMove(pane, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT && reinterpret_cast<HWND>(wp) == pane.hwnd &&
          OnPaneSetCursor(pane)) {
        return TRUE;
      }
      break;
    case WM_NCDESTROY:
      // Later messages to this handle find no pane and take the default procedure.
      SetWindowLongPtrW(pane.hwnd, GWLP_USERDATA, 0);
      pane.hwnd = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(pane.hwnd, msg, wp, lp);
}

// ---- The frame's events ----

void Form1View::OnButtonDown(UINT msg, int x, int y) {
  // A press on a painted control gives it the mouse until every button is up.
  const ViewItem* item = ItemAt(IDP_FORM1, ViewKind::DragBand, x, y, scale_);
  // The drag band takes any button, while menu labels and bullets take only the left one.
  if (msg == WM_LBUTTONDOWN && !item) {
    item = ItemAt(IDP_FORM1, ViewKind::MenuLabel, x, y, scale_);
    if (!item) item = ItemAt(IDP_FORM1, ViewKind::MenuBullet, x, y, scale_);
  }
  // A second press while one is held is ignored, and the first item keeps the capture.
  if (!item || pressed_ != 0) return;
  pressed_ = item->id;
  SetCapture(hwnd_);
}

void Form1View::OnButtonUp(UINT msg, WPARAM keys, int x, int y) {
  const int pressed = pressed_;
  // The press and the capture end only when the keys sent with the message show no button still
  // down.
  if ((keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
    pressed_ = 0;
    if (GetCapture() == hwnd_) ReleaseCapture();
  }
  if (msg != WM_LBUTTONUP || pressed == 0) return;
  // A click: the button went down and up on the same entry.
  const ViewItem* label = ItemAt(IDP_FORM1, ViewKind::MenuLabel, x, y, scale_);
  const ViewItem* bullet = ItemAt(IDP_FORM1, ViewKind::MenuBullet, x, y, scale_);
  // A click counts only when the left button comes up over the same entry it went down on; a
  // release elsewhere does nothing.
  if (label && label->id == pressed) {
    model_.UserClickLbMenu(label->index);
  } else if (bullet && bullet->id == pressed) {
    model_.UserClickImgMenu(bullet->index);
  } else {
    return;
  }
  // The model is projected only after it has changed.
  Project();
}

void Form1View::OnMouseMove(WPARAM keys, int x, int y) {
  // The drag handle hears the pointer while it holds the mouse, or while
  // the pointer is over it and no other painted control holds it.
  const bool overBand = ItemAt(IDP_FORM1, ViewKind::DragBand, x, y, scale_) != nullptr;
  if (pressed_ != IDG_IMAGE11 && !(pressed_ == 0 && overBand)) return;
  const int button =
      ((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) | ((keys & MK_MBUTTON) ? 4 : 0);
  Image11MouseMove(button);
}

void Form1View::Image11MouseMove(int button) {
  if (button != 1) return;  // the left button alone
  pressed_ = 0;
  // The press ends here, because Windows' move loop takes over the mouse.
  ReleaseCapture();
  // Windows takes the press for one on a title bar and moves the window.
  SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

bool Form1View::OnSetCursor(HWND over, UINT hit) {
  if (over != hwnd_ || hit != HTCLIENT) return false;
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(hwnd_, &p);
  const ViewItem* label = ItemAt(IDP_FORM1, ViewKind::MenuLabel, p.x, p.y, scale_);
  if (!label) return false;
  // Label indexes map onto consecutive HandCursorControl values from LbMenu1: index 1 is LbMenu1,
  // and index 3 is two values after it.
  const auto control = static_cast<HandCursorControl>(static_cast<int>(HandCursorControl::LbMenu1) +
                                                      label->index - 1);
  if (!model_.HasHandCursor(control)) return false;
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
  return true;
}

void Form1View::OnCommand(int id, int code, HWND control) {
  // During Project the controls' own notifications from BM_SETCHECK and SetWindowTextW are
  // ignored; a null control means a menu or accelerator.
  if (projecting_ || !control) return;  // menus and accelerators: none here
  if (id == IDE_TEXT1) {
    // Each edit reaches the model as UTF-8, and other edit notifications are dropped.
    if (code == EN_CHANGE) {
      const int length = GetWindowTextLengthW(control);
      std::wstring text(size_t(length) + 1, L'\0');
      // The buffer holds length + 1 for the terminator and is cut to the count actually copied.
      text.resize(size_t(GetWindowTextW(control, text.data(), length + 1)));
      model_.UserEditText1(WideToUtf8(text));
    }
    return;
  }
  if (code != BN_CLICKED) return;
  if (id == IDB_COMMAND1) {
    // Only a true answer saves and closes the window; a false one falls through to projecting
    // whatever the model changed.
    if (model_.Command1Click(platform_)) {
      Unload();
      return;
    }
  } else if (id == IDB_COMMAND2) {
    model_.UserClickCommand2(platform_);
  } else if (id == IDB_CMDBORDA) {
    model_.UserClickCmdBorda();
  } else if (id == IDC_CHECKP) {
    model_.UserClickCheckP();
  } else if (id == IDC_CHECKSOMBRA) {
    model_.UserClickCheckSombra();
  } else if (id == IDC_CHKBORDA) {
    model_.UserClickChkBorda();
  } else if (int n = IndexOf(id, IDC_CHECK1_FIRST, 9); n != 0) {
    model_.UserClickCheck1(n);
  } else if (int i = IndexOf(id, IDC_OPT_FIRST, 3); i != 0) {
    model_.UserClickOpt(i);
  } else if (int t = IndexOf(id, IDC_OPTTROCAR_FIRST, 3); t != 0) {
    model_.UserClickOPTTrocar(t);
  } else {
    // Unknown ids change nothing, so there is no projection.
    return;
  }
  Project();
}

void Form1View::OnActivate(bool active) {
  // A window that is no dialog keeps its own focus across activation.
  if (!active) {
    HWND focus = GetFocus();
    // The focused child is remembered on deactivation so it can be restored on return.
    if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
    return;
  }
  // A remembered child that has since gone hidden or away is not refocused; the bar takes the
  // focus instead.
  if (lastFocus_ && IsChild(hwnd_, lastFocus_) && IsWindowVisible(lastFocus_))
    SetFocus(lastFocus_);
  else
    FocusPicture2();
}

void Form1View::Unload() {
  // This guard keeps a repeated close from saving again.
  if (unloaded_) return;
  unloaded_ = true;
  // QueryUnload never cancels: the settings are written and the window goes.
  model_.Form1QueryUnload(platform_, process_);
  // DestroyWindow leads to WM_DESTROY, which posts the quit message that ends Run.
  DestroyWindow(hwnd_);
}

// ---- The panes' events ----

void Form1View::OnPaneButtonDown(Pane& pane, int x, int y) {
  const ViewItem* link = ItemAt(pane.item->id, ViewKind::Link, x, y, scale_);
  // Only a press on a link is remembered; any other press clears it.
  pressedLink_ = link ? link->id : 0;
  if (link) SetCapture(pane.hwnd);
}

void Form1View::OnPaneButtonUp(Pane& pane, int x, int y) {
  const int pressed = pressedLink_;
  pressedLink_ = 0;
  if (GetCapture() == pane.hwnd) ReleaseCapture();
  const ViewItem* link = ItemAt(pane.item->id, ViewKind::Link, x, y, scale_);
  // The target opens only when the button is released over the same link it was pressed on.
  if (!link || link->id != pressed) return;
  // The shell opens the target with its program; whatever it answers, the
  // window carries on.
  ShellExecuteA(nullptr, "open", LinkTarget(link->id), nullptr, nullptr, SW_SHOWNORMAL);
}

void Form1View::OnPaneMouseMove(Pane& pane, int x, int y) {
  const ViewItem* thumbnail = ItemAt(pane.item->id, ViewKind::Thumbnail, x, y, scale_);
  if (!thumbnail) return;
  // Every move over a thumbnail passes its index to the model and projects again.
  model_.UserMouseMoveImage8(thumbnail->index);
  Project();
}

bool Form1View::OnPaneSetCursor(Pane& pane) {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(pane.hwnd, &p);
  const ViewItem* link = ItemAt(pane.item->id, ViewKind::Link, p.x, p.y, scale_);
  if (!link) return false;
  // Links other than 23 and 7 use Label22's cursor setting.
  HandCursorControl control = HandCursorControl::Label22;
  if (link->id == IDL_LABEL23) control = HandCursorControl::Label23;
  if (link->id == IDL_LABEL7) control = HandCursorControl::Label7;
  if (!model_.HasHandCursor(control)) return false;
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
  return true;
}

// ---- Entry ----

int RunSettingsWindow(HINSTANCE instance, Form1Model& model, Win32Platform& platform,
                      const ProcessSettings& process) {
  try {
    Form1View view(instance, model, platform, process);
    if (!view.Create()) return 1;  // never shown, so never closed: nothing is written
    view.Show();
    return view.Run();
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

}  // namespace vistrel
