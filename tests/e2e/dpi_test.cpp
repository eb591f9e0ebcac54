// The settings window and the change run at the screen's resolution. These
// run with the rest at 96 DPI, and again at 120, 144 and 192 DPI under
// scripts/windpi, which sets the prefix's LogPixels before the suite starts.
#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/window_support.h"

namespace vistrel::e2e {
namespace {

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// Where the window's parts stand, in whole pixels, at each resolution.
struct DpiRow {
  int dpi;
  SIZE form;
  RECT ok;      // Command1 in the window
  RECT sombra;  // CheckSombra in page 2
  RECT text1;   // the folder field in page 1
  int barTop2;  // the marker bar on "Posição"
};
constexpr DpiRow kRows[] = {
    {96, {609, 400}, {491, 365, 586, 386}, {298, 182, 406, 203}, {4, 53, 339, 74}, 128},
    {120, {761, 500}, {614, 456, 733, 483}, {373, 228, 508, 254}, {5, 66, 424, 93}, 160},
    {144, {914, 600}, {737, 548, 879, 579}, {447, 273, 609, 305}, {6, 80, 509, 111}, 192},
    {192, {1218, 800}, {982, 730, 1172, 772}, {596, 364, 812, 406}, {8, 106, 678, 148}, 256},
};

const DpiRow* RowOf(int dpi) {
  for (const DpiRow& row : kRows)
    if (row.dpi == dpi) return &row;
  return nullptr;
}

void ExpectRect(const RECT& got, const RECT& want, const char* what) {
  EXPECT_EQ(got.left, want.left) << what;
  EXPECT_EQ(got.top, want.top) << what;
  EXPECT_EQ(got.right, want.right) << what;
  EXPECT_EQ(got.bottom, want.bottom) << what;
}

class Dpi : public ::testing::Test {
 protected:
  // The test reads the child's windows in real pixels, as it does at 96 DPI.
  static void SetUpTestSuite() { SetProcessDPIAware(); }

  int dpi = SystemDpi();
  const DpiRow* row = RowOf(dpi);
  std::wstring suffix = L"-" + std::to_wstring(dpi) + L"dpi";
};

TEST_F(Dpi, TheWindowStandsWhereItsTwipsSayAndSwitchesPages) {
  ASSERT_NE(row, nullptr) << "no expectations for " << dpi << " DPI";
  const std::wstring folder = FreshFolder(Documents() + L"Imagens");
  WriteIni({"Pasta=" + Ansi(folder), "Position=1", "Trocar=2"});
  Child child(L"");
  ASSERT_TRUE(child.started());
  HWND form = FindWindowOf(child.pid(), L"VistrelForm1");
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(WaitForPaint(form)) << "the first paint";

  // 9135 x 6000 twips at 1440 / DPI twips to the pixel, centred.
  RECT client{}, outer{};
  GetClientRect(form, &client);
  GetWindowRect(form, &outer);
  EXPECT_EQ(client.right, row->form.cx);
  EXPECT_EQ(client.bottom, row->form.cy);
  EXPECT_EQ(outer.right - outer.left, row->form.cx);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - row->form.cx) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - row->form.cy) / 2);

  ExpectRect(PlaceInParent(Descendant(form, IDB_COMMAND1)), row->ok, "OK");
  ExpectRect(PlaceInParent(Descendant(form, IDC_CHECKSOMBRA)), row->sombra, "Sombra interna");
  ExpectRect(PlaceInParent(Descendant(form, IDE_TEXT1)), row->text1, "folder field");
  const bool onScreen = outer.left >= 0 && outer.top >= 0;
  if (onScreen) EXPECT_TRUE(SaveShot(form, ShotsFolder() + L"window-page1" + suffix + L".png"));

  // A click on "Posição", where its twips put it at this resolution; then
  // the backgrounds page for its thumbnails.
  auto clickEntry = [&](int i) {
    const PixelRect r = TwipsToPixels(FindItem(IDL_LBMENU_FIRST + i - 1)->place, WindowScale(dpi));
    Click(OnScreen(form, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_TRUE(WaitFor([&] { return VisiblePages(form) == 1 << (i - 1); })) << VisiblePages(form);
    if (onScreen) {
      EXPECT_TRUE(
          SaveShot(form, ShotsFolder() + L"window-page" + std::to_wstring(i) + suffix + L".png"));
    }
  };
  clickEntry(2);
  EXPECT_EQ(PlaceInParent(Descendant(form, IDP_PICTURE2)).top, row->barTop2);
  clickEntry(3);

  PostMessageW(form, WM_CLOSE, 0, 0);
  EXPECT_EQ(child.Wait(10000), 0u);
}

// A picture with detail in every row and column, so any other fitting,
// resampling or shading shows.
std::string PatternBmp(int w, int h) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.at(x, y) = MakePixel((x * 7) & 255, (y * 5) & 255, (x ^ y) & 255);
  const std::vector<uint8_t> bytes = EncodeBmp(image);
  return {bytes.begin(), bytes.end()};
}

TEST_F(Dpi, TheChangeRunWritesTheSameBitmapAsAt96Dpi) {
  // Composed cases without an enabled texture, so the background is black
  // and the result is the same on every run.
  struct Case {
    const wchar_t* name;
    const char* position;
    const char* proporcao;
    const char* sombra;
    int width, height;
  };
  const Case cases[] = {
      {L"centred-shadow", "1", "False", "True", 301, 199},
      {L"kept-proportions", "3", "True", "False", 403, 101},
  };
  const std::wstring pics = FreshFolder(Documents() + L"e2e-dpi-pics");
  const std::wstring bitmap = Documents() + L"VL_temp.bmp";
  for (const Case& c : cases) {
    SCOPED_TRACE(Ansi(c.name));
    FreshFolder(pics);
    ASSERT_TRUE(WriteBytes(pics + L"\\foto.bmp", PatternBmp(c.width, c.height)));
    WriteIni({"Pasta=" + Ansi(pics), "Position=" + std::string(c.position), "Trocar=1",
              "Borda=True", "propor\xE7\xE3o=" + std::string(c.proporcao),
              "CheckSombra=" + std::string(c.sombra), "Texturas=,"});
    DeleteFileW(bitmap.c_str());
    Child child(L"T");
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.Wait(), 0u);

    const std::string bytes = ReadBytes(bitmap);
    const Image written = ReadBmp(bytes);
    ASSERT_EQ(written.width, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_EQ(written.height, GetSystemMetrics(SM_CYSCREEN));
    const std::wstring kept = ShotsFolder() + L"change-run-" + c.name;
    ASSERT_TRUE(WriteBytes(kept + suffix + L".bmp", bytes));
    if (dpi == 96) continue;  // the reference for the other resolutions
    const std::string reference = ReadBytes(kept + L"-96dpi.bmp");
    ASSERT_FALSE(reference.empty()) << "the suite at 96 DPI writes the reference first";
    EXPECT_TRUE(bytes == reference) << "differs from the bitmap written at 96 DPI";
  }
}

}  // namespace
}  // namespace vistrel::e2e
