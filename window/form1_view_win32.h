// The settings window's view: the frame window, its panes (pages, frames and
// the marker bar) and real controls, built from the layout table. It forwards
// user events to the model and projects the model back onto the screen.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/windows_win32.h"
#include "window/form1_art_win32.h"
#include "window/form1_layout.h"
#include "window/form1_model.h"
#include "window/gdi_win32.h"

namespace vistrel {

class Win32Platform;
struct ProcessSettings;

class Form1View {
 public:
  Form1View(HINSTANCE instance, Form1Model& model, Win32Platform& platform,
            const ProcessSettings& process);
  ~Form1View();
  Form1View(const Form1View&) = delete;
  Form1View& operator=(const Form1View&) = delete;

  // Builds the hidden window with every child; false when Windows refuses.
  bool Create();
  // Shows the window centred on the screen and gives it the focus.
  void Show();
  // The message loop, until the window is gone; the exit code.
  int Run();

 private:
  // A child window that holds others: a page, a frame or the marker bar.
  struct Pane {
    Form1View* view = nullptr;
    const ViewItem* item = nullptr;
    HWND hwnd = nullptr;
  };

  // What the painted parts last showed, to repaint only what changed.
  struct Painted {
    std::string label1, label6, label8, label17;
    std::array<ImageLayer, 5> layers{};
    int32_t back4 = 0, back6 = 0;
    float barTop = -1;
    std::array<int, 4> pageOrder{};
  };

  static LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK PaneProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnFrameMessage(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnPaneMessage(Pane& pane, UINT msg, WPARAM wp, LPARAM lp);

  // Building (form1_view_win32.cpp).
  bool RegisterClasses();
  bool CreateChildren();
  HWND ParentOf(const ViewItem& item) const;
  HWND CreatePane(const ViewItem& item);
  HWND CreateControl(const ViewItem& item);

  // The frame's events.
  void OnButtonDown(UINT msg, int x, int y);
  void OnButtonUp(UINT msg, WPARAM keys, int x, int y);
  void OnMouseMove(WPARAM keys, int x, int y);
  bool OnSetCursor(HWND over, UINT hit);
  void OnCommand(int id, int code, HWND control);
  void OnActivate(bool active);
  void Image11MouseMove(int button);
  void Unload();

  // The panes' events.
  void OnPaneButtonDown(Pane& pane, int x, int y);
  void OnPaneButtonUp(Pane& pane, int x, int y);
  void OnPaneMouseMove(Pane& pane, int x, int y);
  bool OnPaneSetCursor(Pane& pane);
  bool FocusPicture2();

  // Projection (form1_project_win32.cpp).
  void Project();
  void ProjectControls();
  void ProjectPanes();
  // Moves the focus off a control that is hidden now, itself or with its page.
  void KeepFocusShown();
  void ProjectPainted();
  void InvalidateItem(int id);
  HWND Control(int id) const;

  // Painting (form1_paint_win32.cpp).
  void CreateFonts();
  HFONT Font(ViewFont font) const { return fonts_[static_cast<size_t>(font)].get(); }
  void PaintFrame(HDC dc, int width, int height);
  void PaintPane(const Pane& pane, HDC dc, int width, int height);
  void PaintItems(HDC dc, int container);
  void PaintMonitor(HDC dc, const ViewItem& monitor);
  void PaintText(HDC dc, const ViewItem& item, const std::string& text);
  std::string TextOf(const ViewItem& item) const;
  const Image& FrameBase();

  // The window's own pixels: twips at the screen's resolution.
  PixelRect Pixels(const TwipRect& r) const { return scale_.ToPixels(r); }

  HINSTANCE instance_;
  Form1Model& model_;
  Win32Platform& platform_;
  const ProcessSettings& process_;
  WindowScale scale_;  // the system DPI, read once when the window is built
  std::unique_ptr<Form1Art> art_;
  std::array<GdiObject<HFONT>, kViewFontCount> fonts_;
  GdiObject<HBRUSH> white_;
  Image frameBase_;  // background with the entry bullets, made once

  HWND hwnd_ = nullptr;
  std::map<int, Pane> panes_;     // by id; addresses stay put
  std::map<int, HWND> controls_;  // the real controls, by id
  Painted painted_;
  int pressed_ = 0;      // the painted item a button went down on
  int pressedLink_ = 0;  // the link the left button went down on
  HWND lastFocus_ = nullptr;
  bool projecting_ = false;
  bool unloaded_ = false;
  bool savedForSessionEnd_ = false;
};

}  // namespace vistrel
