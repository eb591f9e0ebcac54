// vistrel.exe started with "T" under Wine: every road of the change run and
// every way of fitting, checked by what the program leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>

#include "platform/picture_header.h"
#include "settings/text.h"
#include "tests/e2e/e2e_support.h"
#include "tests/fixtures/bmp_makers.h"
#include "tests/fixtures/picture_makers.h"

namespace vistrel::e2e {
namespace {

constexpr uint32_t kGrey = 0x00C8C8C8;

class ChangeRun : public ::testing::Test {
 protected:
  std::wstring docs = Documents();
  std::wstring pics = docs + L"e2e-pics";
  std::wstring bitmap = docs + L"VL_temp.bmp";
  int screenW = GetSystemMetrics(SM_CXSCREEN);
  int screenH = GetSystemMetrics(SM_CYSCREEN);

  void SetUp() override {
    FreshFolder(pics);
    DeleteFileW(IniPath().c_str());
    DeleteFileW(bitmap.c_str());
    // Sentinels: a run that must change nothing leaves these as they are.
    SetRegText(HKEY_CURRENT_USER, kDesktopKey, L"TileWallPaper", L"9");
    SetRegText(HKEY_CURRENT_USER, kDesktopKey, L"WallPaperStyle", L"9");
    SetRegText(HKEY_CURRENT_USER, kDesktopKey, L"Wallpaper", L"antes.bmp");
    DeleteRegValue(HKEY_LOCAL_MACHINE, kRunKey, L"vistrel");
    DeleteRegValue(HKEY_CURRENT_USER, kRunKey, L"vistrel");
  }

  std::string PicsAnsi() const {
    std::string s;
    for (wchar_t c : pics) s += char(c);
    return s;
  }
  void Settings(const std::string& position, const std::string& borda, const std::string& proporcao,
                const std::string& sombra = "False", const std::string& texturas = ",1,2,3,4,5,6,",
                const std::string& trocar = "1") {
    WriteIni({"Pasta=" + PicsAnsi(), "Position=" + position, "Trocar=" + trocar, "Borda=" + borda,
              "propor\xE7\xE3o=" + proporcao, "CheckSombra=" + sombra, "Texturas=" + texturas});
  }
  void Picture(const std::wstring& name, int w, int h, uint32_t colour) {
    ASSERT_TRUE(WriteBytes(pics + L"\\" + name, SolidBmp(w, h, colour)));
  }
  void RunT() {
    Child child(L"T");
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.Wait(), 0u);
  }
  // A normal start whose window is closed at once: one load and one save.
  void StartAndClose() {
    Child child(L"");
    ASSERT_TRUE(child.started());
    HWND form = FindWindowOf(child.pid(), L"VistrelForm1", 20000);
    ASSERT_NE(form, nullptr);
    PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(child.Wait(), 0u);
  }
  std::wstring Desktop(const wchar_t* value) {
    return RegText(HKEY_CURRENT_USER, kDesktopKey, value);
  }
  void ExpectUnchanged() {
    EXPECT_FALSE(FileExists(bitmap));
    EXPECT_EQ(Desktop(L"TileWallPaper"), L"9");
    EXPECT_EQ(Desktop(L"WallPaperStyle"), L"9");
    EXPECT_EQ(Desktop(L"Wallpaper"), L"antes.bmp");
  }
};

// The plain cases: the picture itself, at its natural size, becomes the wallpaper.
TEST_F(ChangeRun, PlainCasesApplyThePictureItself) {
  struct Case {
    const char* position;
    const char* borda;
    const char* proporcao;
    int width, height;  // 0: the screen's own size
    const wchar_t* tile;
    const wchar_t* style;
  };
  const Case cases[] = {
      {"1", "False", "True", 40, 30, L"0", L"1"},  // centred without background
      {"1", "True", "True", 0, 0, L"0", L"2"},     // centred, nearly the screen: stretched
      {"2", "True", "True", 40, 30, L"1", L"2"},   // tiled: both options ignored
      {"3", "True", "False", 40, 30, L"0", L"2"},  // stretched
      {"3", "True", "True", 80, 60, L"0", L"2"},   // kept proportions, the screen's shape
  };
  for (const Case& c : cases) {
    SetUp();
    const int w = c.width ? c.width : screenW, h = c.height ? c.height : screenH;
    Picture(L"foto.bmp", w, h, kGrey);
    Settings(c.position, c.borda, c.proporcao);
    RunT();
    const Image bmp = ReadBmp(ReadBytes(bitmap));
    ASSERT_EQ(bmp.width, w) << c.position;
    EXPECT_EQ(bmp.height, h);
    EXPECT_EQ(bmp.at(0, 0), kGrey);
    EXPECT_EQ(bmp.at(w - 1, h - 1), kGrey);
    EXPECT_EQ(Desktop(L"TileWallPaper"), c.tile);
    EXPECT_EQ(Desktop(L"WallPaperStyle"), c.style);
    EXPECT_EQ(Desktop(L"Wallpaper"), bitmap);
  }
}

TEST_F(ChangeRun, CentredPictureStandsOverATextureRaisedAboveTheCentre) {
  Picture(L"foto.bmp", 100, 60, kGrey);
  Settings("1", "True", "True");
  RunT();
  const Image bmp = ReadBmp(ReadBytes(bitmap));
  ASSERT_EQ(bmp.width, screenW);
  ASSERT_EQ(bmp.height, screenH);
  EXPECT_EQ(Desktop(L"TileWallPaper"), L"0");
  EXPECT_EQ(Desktop(L"WallPaperStyle"), L"2");
  EXPECT_EQ(bmp.at(screenW / 2, screenH / 2), kGrey);
  // The picture (64 high with its border) stands 1.6 px above the exact centre.
  const int top = int(screenH / 2.0 - 64 * 1.05 / 2 + 0.5);
  EXPECT_EQ(bmp.at(screenW / 2, top + 1), kGrey);
  EXPECT_NE(bmp.at(screenW / 2, top + 64 + 1), kGrey);
  // A texture fills the rest: not black.
  const uint32_t corner = bmp.at(5, 5);
  EXPECT_GT(PixelRed(corner) + PixelGreen(corner) + PixelBlue(corner), 0);
}

TEST_F(ChangeRun, NoTextureEnabledLeavesTheBackgroundBlackAndTheShadowDarkensTheEdge) {
  Picture(L"foto.bmp", 100, 80, kGrey);
  Settings("1", "True", "True", "True", ",");
  RunT();
  const Image bmp = ReadBmp(ReadBytes(bitmap));
  ASSERT_EQ(bmp.width, screenW);
  EXPECT_EQ(bmp.at(3, 3), 0u);
  const int left = int(screenW / 2.0 - 104 / 2.0 + 0.5);
  const int mid = screenH / 2;
  // Black at the picture's outer edge, the picture's grey 30 pixels in.
  EXPECT_EQ(bmp.at(left, mid), 0u);
  EXPECT_EQ(bmp.at(left + 30, mid), kGrey);
  const int r = PixelRed(bmp.at(left + 10, mid));
  EXPECT_GT(r, 60);
  EXPECT_LT(r, 140);
}

TEST_F(ChangeRun, KeptProportionsFitsATallPictureToTheScreenHeight) {
  // The background off: mended so the fitted picture still applies, on black.
  Picture(L"retrato.bmp", 30, 60, kGrey);
  Settings("3", "False", "True");
  RunT();
  const Image bmp = ReadBmp(ReadBytes(bitmap));
  ASSERT_EQ(bmp.width, screenW);
  EXPECT_EQ(Desktop(L"WallPaperStyle"), L"2");
  EXPECT_EQ(bmp.at(screenW / 2, 0), kGrey);
  EXPECT_EQ(bmp.at(screenW / 2, screenH - 1), kGrey);
  EXPECT_EQ(bmp.at(2, screenH / 2), 0u);
  EXPECT_EQ(bmp.at(screenW - 3, screenH / 2), 0u);
}

TEST_F(ChangeRun, KeptProportionsFitsAWidePictureToTheScreenWidthOverATexture) {
  Picture(L"panorama.bmp", 300, 60, kGrey);
  // Four dark textures, none with a pixel as light as the picture: 30 draws miss all four about
  // once in fifty million runs, so the background is a texture. The inner shadow is for a centred
  // picture only.
  Settings("3", "True", "True", "True", ",3,5,7,9,");
  RunT();
  const Image bmp = ReadBmp(ReadBytes(bitmap));
  ASSERT_EQ(bmp.width, screenW);
  EXPECT_EQ(Desktop(L"TileWallPaper"), L"0");
  EXPECT_EQ(Desktop(L"WallPaperStyle"), L"2");
  // Full width, centred down, no dark ring at its edge; texture above and below.
  EXPECT_EQ(bmp.at(0, screenH / 2), kGrey);
  EXPECT_EQ(bmp.at(screenW - 1, screenH / 2), kGrey);
  EXPECT_NE(bmp.at(screenW / 2, 2), kGrey);
  EXPECT_NE(bmp.at(screenW / 2, 2), 0u);
  EXPECT_NE(bmp.at(screenW / 2, screenH - 3), kGrey);
}

TEST_F(ChangeRun, DailyIntervalChangesOncePerDay) {
  Picture(L"foto.bmp", 40, 30, kGrey);
  Settings("2", "True", "True", "False", ",1,", "2");
  RunT();
  ASSERT_TRUE(FileExists(bitmap));
  const std::string today = IniValue("Trocou");
  EXPECT_NE(today, "<none>");
  EXPECT_FALSE(today.empty());
  // A second start the same day changes nothing.
  DeleteFileW(bitmap.c_str());
  SetRegText(HKEY_CURRENT_USER, kDesktopKey, L"Wallpaper", L"antes.bmp");
  RunT();
  EXPECT_FALSE(FileExists(bitmap));
  EXPECT_EQ(Desktop(L"Wallpaper"), L"antes.bmp");
  EXPECT_EQ(IniValue("Trocou"), today);
  // The change run wrote nothing else: no Run entry.
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, kRunKey, L"vistrel"), L"<none>");
}

TEST_F(ChangeRun, PicturesThatDoNotLoadEndTheRunWithNothingChanged) {
  std::string jpeg = "\xFF\xD8\xFF\xE0";
  jpeg += std::string(60, '\x11');  // a JPEG that stops after its first bytes
  // A BMP whose header claims 100000 x 100000 pixels.
  std::string huge = SolidBmp(2, 2, 0);
  for (int i = 0; i < 4; ++i) {
    huge[18 + i] = char((100000 >> (8 * i)) & 255);
    huge[22 + i] = char((100000 >> (8 * i)) & 255);
  }
  auto stripes = [](int x, int) { return x % 2; };
  const testing::GifSpec noColours{8, 8, 0, 0, 8, 8, {0xFF0000, 0x0000FF}, true, true, stripes};
  const std::pair<std::wstring, std::string> files[] = {
      {L"danificada.jpg", jpeg},
      {L"vazia.jpg", ""},
      {L"texto.gif", "isto nao e uma imagem\r\n"},
      {L"enorme.bmp", huge},
      {L"sem-cores.gif", Text(testing::MakeGif(noColours))},
      // Run-length codes stated top-down, which the format does not allow.
      {L"rle-de-cima.bmp",
       Text(testing::MakeBmpRle(
           8, -4, {0xFF0000, 0x0000FF},
           testing::RleStream(8).Run(8, 1).EndOfLine().Run(8, 0).EndOfBitmap()))},
      // Progressive JPEGs of one scan more than the limit allows: never decoded.
      {L"inundada.jpg", Text(testing::MakeScanFloodJpeg(64, 48, kMaxJpegScanPasses + 1))},
      {L"inundada-cmyk.jpg",
       Text(testing::MakeEmptyScanJpeg(64, 48, 4, kMaxJpegScanPasses / 4 + 1))},
  };
  for (const auto& [name, bytes] : files) {
    SetUp();
    ASSERT_TRUE(WriteBytes(pics + L"\\" + name, bytes));
    Settings("1", "True", "True");
    RunT();
    ExpectUnchanged();
    // Nothing half written stays behind.
    for (const std::wstring& entry : Entries(docs))
      EXPECT_EQ(entry.find(L".tmp"), std::wstring::npos);
  }
}

// How far a pixel lies from a colour, the channels' differences added.
int Off(uint32_t pixel, uint32_t colour) {
  return std::abs(PixelRed(pixel) - PixelRed(colour)) +
         std::abs(PixelGreen(pixel) - PixelGreen(colour)) +
         std::abs(PixelBlue(pixel) - PixelBlue(colour));
}

// Pictures as other programs write them become the wallpaper whole: a GIF
// whose frame covers part of its screen, its first frame whatever follows
// it, an index past its colour table black; bitmaps with bit fields (an
// alpha of 0, masks that only GDI takes); a JPEG with junk before a marker,
// progressive JPEGs up to the limit of scans.
TEST_F(ChangeRun, PicturesFromOtherProgramsBecomeTheWallpaperWhole) {
  const uint32_t red = 0xFF0000, blue = 0x0000FF;
  auto halves = [&](int x, int) { return x < 10 ? red : blue; };
  auto halfIndex = [](int x, int) { return x < 10 ? 0 : 1; };
  auto pastTheTable = [](int x, int) { return x < 2 ? x : 2 + x * 13; };
  const testing::GifSpec framed{100, 100, 40, 40, 20, 20, {red, blue}, true, false, halfIndex};
  const testing::GifSpec shortTable{20, 6, 0, 0, 20, 6, {red, blue}, false, false, pastTheTable};
  const std::vector<uint8_t> halvesGif =
      testing::MakeGif({20, 6, 0, 0, 20, 6, {red, blue}, true, false, halfIndex});
  const std::vector<std::pair<std::pair<int, int>, uint32_t>> halvesPixels = {
      {{0, 0}, red}, {{9, 5}, red}, {{10, 0}, blue}, {{19, 5}, blue}};
  auto after = [&](testing::GifAfter what) {
    return testing::GifFollowedBy(halvesGif, testing::GifAfterFirstImage(what));
  };
  struct Case {
    const wchar_t* name;
    std::vector<uint8_t> bytes;
    int width, height;
    std::vector<std::pair<std::pair<int, int>, uint32_t>> pixels;  // (x, y) and its colour
  } cases[] = {
      {L"quadro.gif",
       testing::MakeGif(framed),
       100,
       100,
       {{{0, 0}, 0}, {{41, 41}, red}, {{58, 58}, blue}, {{61, 50}, 0}, {{50, 99}, 0}}},
      {L"muitos-quadros.gif", after(testing::GifAfter::ManyFrames), 20, 6, halvesPixels},
      {L"quadro-cortado.gif", after(testing::GifAfter::Damage), 20, 6, halvesPixels},
      {L"quadro-enorme.gif", after(testing::GifAfter::HugeFrame), 20, 6, halvesPixels},
      {L"tabela-curta.gif",
       testing::MakeGif(shortTable),
       20,
       6,
       {{{0, 0}, red}, {{1, 5}, blue}, {{2, 0}, 0}, {{10, 3}, 0}, {{19, 5}, 0}}},
      {L"varreduras.jpg",
       testing::MakeScanFloodJpeg(20, 6, kMaxJpegScanPasses),
       20,
       6,
       {{{0, 0}, 0x808080}, {{19, 5}, 0x808080}}},
      {L"alfa-zero.bmp",
       testing::MakeBmpFields(20, 6, 32, 124, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, halves),
       20,
       6,
       {{{0, 0}, red}, {{19, 5}, blue}}},
      {L"mascaras.bmp",
       testing::MakeBmpFields(20, 6, 32, 40, {0xFF000000, 0xFF0, 0xFF0000, 0}, halves),
       20,
       6,
       {{{0, 5}, red}, {{19, 0}, blue}}},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_TRUE(WriteBytes(pics + L"\\" + c.name, Text(c.bytes)));
    Settings("1", "False", "True");  // centred without background: the picture itself
    RunT();
    const Image bmp = ReadBmp(ReadBytes(bitmap));
    ASSERT_EQ(bmp.width, c.width) << std::string(c.name, c.name + wcslen(c.name));
    ASSERT_EQ(bmp.height, c.height) << std::string(c.name, c.name + wcslen(c.name));
    for (const auto& [at, colour] : c.pixels)
      EXPECT_EQ(bmp.at(at.first, at.second), colour)
          << std::string(c.name, c.name + wcslen(c.name)) << " at " << at.first << "," << at.second;
  }
  for (const auto& [name, bytes] :
       {std::pair{L"desarrumada.jpg",
                  testing::MakeUntidyJpeg(testing::UntidyJpeg::JunkBeforeAMarker)},
        std::pair{L"progressiva.jpg",
                  std::vector<uint8_t>(std::begin(testing::kQuadJpegProgressive),
                                       std::end(testing::kQuadJpegProgressive))}}) {
    SetUp();
    ASSERT_TRUE(WriteBytes(pics + L"\\" + name, Text(bytes)));
    Settings("1", "False", "True");
    RunT();
    const Image jpeg = ReadBmp(ReadBytes(bitmap));
    ASSERT_EQ(jpeg.width, 16) << Ansi(name);
    ASSERT_EQ(jpeg.height, 8) << Ansi(name);
    EXPECT_LT(Off(jpeg.at(2, 1), red), 24) << Ansi(name) << ": the top left red";
    EXPECT_LT(Off(jpeg.at(2, 6), blue), 24) << Ansi(name) << ": the bottom left blue";
  }
}

// Bitmaps of colour indices, whatever their header, become the wallpaper
// pixel for pixel: what run-length codes skip (a delta, an end of line, the
// end of the bitmap) is black, as is an index past a short colour table; the
// same on every run.
TEST_F(ChangeRun, BitmapsOfColourIndicesBecomeTheWallpaperPixelForPixel) {
  const std::vector<uint32_t> colours = {0x102030, 0xFF0000, 0x00FF00,
                                         0x0000FF, 0xFFFF00, 0x00FFFF};
  // 64 x 48: each row from the bottom 16 pixels, a delta 16 right, 16 more
  // and the end of the line, for 40 rows; then the end of the bitmap.
  testing::RleStream rle8(8);
  for (int r = 0; r < 40; ++r) rle8.Run(16, 1 + r % 5).Delta(16, 0).Run(16, r % 2).EndOfLine();
  rle8.EndOfBitmap();
  // The colour of pixel (x, y) through a table of the first `count` colours.
  const auto rle8Want = [&](size_t count) {
    return [&colours, count](int x, int y) {
      const int r = 47 - y;
      const int i = r >= 40 ? -1 : x < 16 ? 1 + r % 5 : x >= 32 && x < 48 ? r % 2 : -1;
      return i < 0 || size_t(i) >= count ? 0u : colours[size_t(i)];
    };
  };
  // 4-bit, 37 x 9, a table of three colours: indices 3 to 15 black; 2-bit,
  // a table of one: indices 1 to 3 black.
  const auto index4 = [](int x, int y) { return (x + 5 * y) % 16; };
  const auto short4Want = [&](int x, int y) {
    const int i = index4(x, y);
    return i < 3 ? colours[size_t(i)] : 0u;
  };
  const auto index2 = [](int x, int y) { return (x + y) % 4; };
  const auto short2Want = [&](int x, int y) { return index2(x, y) == 0 ? colours[0] : 0u; };
  struct Case {
    const wchar_t* name;
    std::vector<uint8_t> bytes;
    int width, height;
    std::function<uint32_t(int, int)> want;
    int runs;
  } cases[] = {
      {L"rle8.bmp", testing::MakeBmpRle(64, 48, colours, rle8), 64, 48, rle8Want(colours.size()),
       2},
      {L"tabela-curta.bmp",
       testing::MakeBmpIndexed(37, 9, 4, {colours.begin(), colours.begin() + 3}, index4), 37, 9,
       short4Want, 1},
      // OS/2 2.x's 64-byte header and a table of two colours.
      {L"os2-rle8.bmp", testing::MakeBmpRle(64, 48, {colours[0], colours[1]}, rle8, 64), 64, 48,
       rle8Want(2), 1},
      {L"dois-bits.bmp", testing::MakeBmpIndexed(37, 9, 2, {colours[0]}, index2), 37, 9, short2Want,
       1},
  };
  for (const Case& c : cases) {
    const std::string name(c.name, c.name + wcslen(c.name));
    for (int run = 0; run < c.runs; ++run) {
      SetUp();
      ASSERT_TRUE(WriteBytes(pics + L"\\" + c.name, Text(c.bytes)));
      Settings("1", "False", "True");  // centred without background: the picture itself
      RunT();
      const Image bmp = ReadBmp(ReadBytes(bitmap));
      ASSERT_EQ(bmp.width, c.width) << name;
      ASSERT_EQ(bmp.height, c.height) << name;
      int wrong = 0;
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
          if (bmp.at(x, y) != c.want(x, y) && wrong++ < 3)
            ADD_FAILURE() << name << " run " << run << " at " << x << "," << y << ": " << std::hex
                          << bmp.at(x, y);
        }
      }
      EXPECT_EQ(wrong, 0) << name << " run " << run;
    }
  }
}

// A run that died while writing left its replacement bitmap behind; the
// next change removes it, and nothing else.
TEST_F(ChangeRun, ChangeRemovesWhatAnEarlierRunLeftHalfWritten) {
  const std::wstring left = docs + L"VL_temp.bmp.4242.tmp", other = docs + L"VL_temp.bmp.copia.tmp";
  ASSERT_TRUE(WriteBytes(left, std::string(1000, 'x')));
  ASSERT_TRUE(WriteBytes(other, "guardado"));
  Picture(L"foto.bmp", 40, 30, kGrey);
  Settings("2", "True", "True");
  RunT();
  EXPECT_EQ(ReadBmp(ReadBytes(bitmap)).width, 40);
  EXPECT_FALSE(FileExists(left));
  EXPECT_EQ(ReadBytes(other), "guardado");
  DeleteFileW(other.c_str());
}

TEST_F(ChangeRun, NamesOutsideTheAnsiCodePageAreStillPicked) {
  Picture(L"\x0141\x00D3\x0044\x0179-\x5716.bmp", 40, 30, kGrey);  // ŁÓDŹ-圖.bmp
  Settings("2", "True", "True");
  RunT();
  EXPECT_EQ(ReadBmp(ReadBytes(bitmap)).width, 40);
  EXPECT_EQ(Desktop(L"TileWallPaper"), L"1");
}

// The machine's entry is written and a user's entry from an earlier start
// (where the machine's key was refused) goes: one change run per log-on.
TEST_F(ChangeRun, NormalStartWritesTheRunEntryInOneKeyOnly) {
  Picture(L"foto.bmp", 40, 30, kGrey);
  Settings("1", "True", "True");
  const std::wstring entry = L"\"" + ExePath() + L"\" T";
  SetRegText(HKEY_CURRENT_USER, kRunKey, L"vistrel", entry.c_str());
  Child child(L"");
  ASSERT_TRUE(child.started());
  if (HWND w = FindWindowOf(child.pid(), L"VistrelForm1", 20000)) PostMessageW(w, WM_CLOSE, 0, 0);
  EXPECT_EQ(child.Wait(), 0u);
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, kRunKey, L"vistrel"), entry);
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, kRunKey, L"vistrel"), L"<none>");
  ExpectUnchanged();
}

TEST_F(ChangeRun, EmptyFolderShowsTheMessageThenTheWindowWithoutWritingTheRunEntry) {
  Settings("1", "True", "True", "False", ",1,2,", "2");
  Child child(L"T");
  ASSERT_TRUE(child.started());
  HWND box = FindWindowOf(child.pid(), L"#32770");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WindowText(box), L"Vistrel");
  EXPECT_EQ(MessageBoxText(box),
            L"A pasta que voc\x00EA definiu n\x00E3o possui arquivos de imagem\r\r"
            L"Por este motivo o Vistrel n\x00E3o ir\x00E1 trocar o papel de parede\r\r"
            L"Voc\x00EA pode definir outra pasta ou copiar arquivos de imagem para a pasta que "
            L"est\x00E1  definida");
  Answer(box, IDOK);
  HWND form = FindWindowOf(child.pid(), L"VistrelForm1", 20000);
  ASSERT_NE(form, nullptr) << "the settings window opens";
  PostMessageW(form, WM_CLOSE, 0, 0);
  EXPECT_EQ(child.Wait(), 0u);
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, kRunKey, L"vistrel"), L"<none>");
  EXPECT_EQ(IniValue("Trocou"), "<none>");
  // Closing the window saved the settings.
  EXPECT_EQ(IniValue("Texturas"), ",1,2,");
  ExpectUnchanged();
}

}  // namespace
}  // namespace vistrel::e2e

namespace vistrel::e2e {
namespace {

// Under an English, a Portuguese and a German Windows: the settings written
// on one close load back into the same controls at the next start.
TEST_F(ChangeRun, LocaleSettingsRoundTripThroughTwoStarts) {
  const std::string yes = Word(true), no = Word(false);
  Settings("3", "TRUE", "verdadeiro", "0", "2,7,2", "2");
  for (int start = 0; start < 2; ++start) {
    ASSERT_NO_FATAL_FAILURE(StartAndClose());
    EXPECT_EQ(IniValue("Pasta"), PicsAnsi() + "\\");
    EXPECT_EQ(IniValue("Position"), "3");
    EXPECT_EQ(IniValue("Trocar"), "2");
    EXPECT_EQ(IniValue("Borda"), yes);
    EXPECT_EQ(IniValue("propor\xE7\xE3o"), yes);
    EXPECT_EQ(IniValue("CheckSombra"), no);
    EXPECT_EQ(IniValue("Texturas"), ",2,7,");
  }
}

// The three boxes ticked stay ticked through two closes, in whatever
// language the system calls true.
TEST_F(ChangeRun, LocaleTickedBoxesStayTickedThroughTwoStarts) {
  // The German run proves nothing unless Windows really is German there.
  char lang[64] = {};
  if (GetEnvironmentVariableA("LANG", lang, sizeof lang) && std::strncmp(lang, "de_", 3) == 0)
    ASSERT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), LANG_GERMAN);
  Settings("1", "True", "True", "True");
  for (int start = 0; start < 2; ++start) {
    ASSERT_NO_FATAL_FAILURE(StartAndClose());
    for (const char* key : {"Borda", "propor\xE7\xE3o", "CheckSombra"}) {
      EXPECT_EQ(IniValue(key), Word(true)) << key << ", start " << start;
      EXPECT_TRUE(TextToBool(IniValue(key))) << key << ", start " << start;
    }
  }
}

}  // namespace
}  // namespace vistrel::e2e
