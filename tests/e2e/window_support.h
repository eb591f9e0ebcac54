// Helpers for driving the settings window of a running vistrel.exe: finding
// its parts, real mouse and keyboard input, waiting, and screenshots once
// it has finished painting.
#pragma once

#include "platform/windows_win32.h"

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "platform/handles_win32.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/screenshot_support.h"
#include "window/form1_layout.h"

namespace vistrel::e2e {

// Polls until the condition holds or ms have passed; the condition's last answer.
inline bool WaitFor(const std::function<bool()>& condition, int ms = 5000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

inline void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A child window of any depth by its control id.
struct DescendantSearch {
  int id;
  HWND found;
};
inline BOOL CALLBACK MatchDescendant(HWND h, LPARAM p) {
  auto* s = reinterpret_cast<DescendantSearch*>(p);
  if (GetDlgCtrlID(h) != s->id) return TRUE;
  s->found = h;
  return FALSE;
}
inline HWND Descendant(HWND root, int id) {
  DescendantSearch s{id, nullptr};
  EnumChildWindows(root, MatchDescendant, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// Where a window stands within its parent's client area.
inline RECT PlaceInParent(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The screen point at the middle of a window.
inline POINT Centre(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The screen point of a pixel of the window's client area.
inline POINT OnScreen(HWND h, int x, int y) {
  POINT p{x, y};
  ClientToScreen(h, &p);
  return p;
}

// The screen point at the middle of an item that Form1 itself paints.
inline POINT ItemCentre(HWND form, int id) {
  const PixelRect r = TwipsToPixels(FindItem(id)->place);
  return OnScreen(form, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The pages visible now, as a bit set: bit k - 1 for Pic(k).
inline int VisiblePages(HWND form) {
  int bits = 0;
  for (int k = 1; k <= 4; ++k)
    if (IsWindowVisible(Descendant(form, IDP_PIC_FIRST + k - 1))) bits |= 1 << (k - 1);
  return bits;
}

// Whether the window's thread answers a message within ms. A window that
// hangs fails the test at once instead of holding the whole run.
inline bool Answers(HWND form, UINT ms = 4000) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_BLOCK, ms, &result) != 0;
}

// The keyboard focus of the window's thread (asked of Windows, not of the
// window, so it answers even when the window does not).
inline HWND FocusOf(HWND form) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info);
  return info.hwndFocus;
}

// The control of the window that holds the focus although it, or a pane
// that holds it, is hidden; nullptr when there is none.
inline HWND HiddenFocus(HWND form) {
  HWND focus = FocusOf(form);
  return focus && IsChild(form, focus) && !IsWindowVisible(focus) ? focus : nullptr;
}

// ---- Real input, through the system's input queue ----

// Each input waits pauseMs for the window to take it.
inline void MouseTo(POINT p, int pauseMs = 60) {
  SetCursorPos(p.x, p.y);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = LONG((p.x * 65535.0) / (GetSystemMetrics(SM_CXSCREEN) - 1) + 0.5);
  in.mi.dy = LONG((p.y * 65535.0) / (GetSystemMetrics(SM_CYSCREEN) - 1) + 0.5);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
  Pause(pauseMs);
}

inline void MouseButton(DWORD flag, int pauseMs = 60) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flag;
  SendInput(1, &in, sizeof in);
  Pause(pauseMs);
}

inline void Click(POINT p, int pauseMs = 60) {
  MouseTo(p, pauseMs);
  MouseButton(MOUSEEVENTF_LEFTDOWN, pauseMs);
  MouseButton(MOUSEEVENTF_LEFTUP, pauseMs);
}

// Presses the keys in order and lets them go in the reverse order: one key,
// or a chord such as Shift+Tab.
inline void Keys(const std::vector<WORD>& vks, int pauseMs = 60) {
  std::vector<INPUT> in;
  for (WORD vk : vks) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = vk;
    in.push_back(down);
  }
  for (auto vk = vks.rbegin(); vk != vks.rend(); ++vk) {
    INPUT up{};
    up.type = INPUT_KEYBOARD;
    up.ki.wVk = *vk;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    in.push_back(up);
  }
  SendInput(UINT(in.size()), in.data(), sizeof in[0]);
  Pause(pauseMs);
}
inline void Key(WORD vk) { Keys({vk}); }

// Presses the buttons given (MOUSEEVENTF_..DOWN flags, in order) at from,
// nudges the pointer kNudge pixels right, moves in steps to to, and lets the
// buttons go in the same order. A window dragged by its header starts moving
// at the nudge, so it follows the pointer from there.
inline constexpr int kNudge = 2;
inline void Drag(POINT from, POINT to, std::initializer_list<DWORD> downs, int pauseMs = 60) {
  MouseTo(from, pauseMs);
  for (DWORD d : downs) MouseButton(d, pauseMs);
  MouseTo({from.x + kNudge, from.y}, pauseMs);
  for (int step = 1; step <= 5; ++step)
    MouseTo({from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5}, pauseMs);
  for (DWORD d : downs) MouseButton(d << 1, pauseMs);  // each ..UP flag is its ..DOWN flag doubled
  Pause(pauseMs * 3 + 20);
}

}  // namespace vistrel::e2e
