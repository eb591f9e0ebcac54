// The portable part of a change run on a large photo and a 4K screen:
// composition, inner shadow and bitmap encoding, with Windows kept in memory.
#include <benchmark/benchmark.h>

#include "platform/image.h"
#include "platform/platform.h"
#include "wallpaper/bmp.h"
#include "tests/support/whole_image.h"
#include "wallpaper/compose.h"
#include "wallpaper/fitting.h"
#include "wallpaper/random.h"
#include "wallpaper/resample.h"

namespace vistrel {
namespace {

// The photo is 6000 x 4000, 24 million pixels, so it is larger than the 3840 x 2160 screen in both
// directions and every road has to shrink it.
constexpr int kPictureW = 6000, kPictureH = 4000;
constexpr int kScreenW = 3840, kScreenH = 2160;

const Image& Photo() {
  // Built on the first call and kept for the whole process, so each benchmark reads the same
  // pixels and only the first caller pays to build them. At x = 1, y = 2 the three arguments are
  // 9, 6 and 3, and they vary enough that no channel is flat.
  static const Image photo = [] {
    Image image(kPictureW, kPictureH);
    for (int y = 0; y < kPictureH; ++y)
      for (int x = 0; x < kPictureW; ++x)
        image.at(x, y) = MakePixel((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255);
    return image;
  }();
  return photo;
}

// Windows stood in for: the photo and a texture in memory, writes discarded.
class InMemoryPlatform : public Platform {
 public:
  // Settings reads return their defaults and every write is dropped, so nothing a run records
  // carries over into the next iteration.
  std::string GetIniString(const std::string&, const std::string&, const std::string& def,
                           const std::string&) override {
    return def;
  }
  void WriteIniString(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  std::string GetRegString(RegRoot, const std::string&, const std::string&, const std::string& def) override {
    return def;
  }
  bool SetRegString(RegRoot, const std::string&, const std::string&, const std::string&) override { return true; }
  void DeleteRegValue(RegRoot, const std::string&, const std::string&) override {}
  std::string GetSpecialFolder(int) override { return "C:\\Docs"; }
  std::string GetLoggedUser() override { return "ana"; }
  bool FolderExists(const std::string&) override { return true; }
  // The folder always lists exactly one picture, so a change run always picks index 0.
  std::optional<std::vector<std::string>> ListPictures(const std::string&) override {
    return std::vector<std::string>{"photo.jpg"};
  }
  std::string ExecutablePath() override { return "C:\\vistrel.exe"; }
  std::string TodayText() override { return "12/14/2026"; }
  int TodayWeekday() override { return 2; }
  float SecondsSinceMidnight() override { return 43210.5f; }
  std::string BoolText(bool v) override { return v ? "True" : "False"; }
  int ScreenWidthPixels() override { return kScreenW; }
  int ScreenHeightPixels() override { return kScreenH; }
  MsgAnswer ShowMessage(const std::string&, MsgButtons) override { return MsgAnswer::Ok; }
  // A copy of the photo, as a decoder would hand it over.
  std::unique_ptr<PictureReader> OpenPicture(const std::string&) override { return ReaderOver(Photo()); }
  // Each texture is made on request at 128 x 128. Its number sets the first argument, so texture 9
  // gives 180. The other two ramps reach 254 at index 127.
  bool LoadTexture(int number, Image& out) override {
    out = Image(128, 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) out.at(x, y) = MakePixel(number * 20, x * 2, y * 2);
    return true;
  }
  // The writer gathers the whole bitmap in memory. The callback only records its length for the
  // counter in BM_SetWallPaper and reports success, so no file is ever touched.
  std::unique_ptr<FileWriter> BeginReplaceFile(const std::string&, uint64_t size) override {
    return GatheringWriter(size, [this](const std::vector<uint8_t>& bytes) {
      written = bytes.size();
      return true;
    });
  }
  bool SetDesktopWallpaper(const std::string&) override { return true; }
  size_t written = 0;
};

WallpaperInputs Inputs(bool centred) {
  WallpaperInputs in;
  // Sizes are given in twips, as the window's settings hold them, so the screen's pixel counts are
  // scaled up here.
  in.screenWidth = kScreenW * kTwipsPerPixel;
  in.screenHeight = kScreenH * kTwipsPerPixel;
  in.dataFolder = "C:\\Docs\\";
  in.borda = in.backgroundOn = true;
  in.proporcao = true;
  in.texturesEnabled.fill(true);
  in.centreSelected = centred;
  // Centred turns on the inner shadow too, so the two composed benchmarks differ in both placement
  // and shadow.
  in.innerShadow = centred;
  return in;
}

// Composition and bitmap, as the composed roads run them.
void ComposeAndEncode(benchmark::State& state, bool centred) {
  InMemoryPlatform platform;
  SeededRandom random(43210.5f);
  const WallpaperInputs in = Inputs(centred);
  // Measuring and fitting are done once, outside the loop. Only composition and encoding are
  // timed, and DoNotOptimize keeps the encoded bytes from being discarded.
  const MeasuredSize m = MeasurePicture(Photo());
  const ClipBox fitted = FitToHeight(m, in.screenWidth, in.screenHeight);
  for (auto _ : state) {
    const Image screen = ComposeWallpaper(platform, random, in, Photo(), m, fitted);
    const std::vector<uint8_t> bytes = EncodeBmp(screen);
    benchmark::DoNotOptimize(bytes.data());
  }
}

void BM_CentredOverTextureWithShadow(benchmark::State& state) { ComposeAndEncode(state, true); }
void BM_StretchedKeepingProportions(benchmark::State& state) { ComposeAndEncode(state, false); }

// The whole SetWallPaper, including the copy of the photo that OpenPicture hands over.
void BM_SetWallPaper(benchmark::State& state) {
  InMemoryPlatform platform;
  SeededRandom random(43210.5f);
  // The argument is passed on as the position. Argument 1 also selects the centre option, while
  // argument 3 runs the stretched road.
  const WallpaperInputs in = Inputs(state.range(0) == 1);
  for (auto _ : state) {
    const WallpaperOutcome outcome = SetWallPaper(platform, random, in, "D:\\photo.jpg", int16_t(state.range(0)));
    benchmark::DoNotOptimize(outcome);
  }
  // The counter holds the length of the last bitmap written, divided by a million.
  state.counters["bitmap MB"] = double(platform.written) / 1e6;
}

void BM_DrawStretched(benchmark::State& state) {
  Image screen(kScreenW, kScreenH);
  for (auto _ : state) {
    if (!DrawStretched(Photo(), screen, 0, 0, kScreenW, kScreenH))
      state.SkipWithError("drawing failed");
    benchmark::DoNotOptimize(screen.pixels.data());
  }
}

void BM_EncodeBmp(benchmark::State& state) {
  // A conditional with one lvalue arm and one temporary arm yields a temporary in both cases.
  // Photo() is therefore copied once, before timing starts, and the reference keeps that copy
  // alive until the function returns.
  const Image& image = state.range(0) ? Photo() : Image(kScreenW, kScreenH, 0x123456);
  for (auto _ : state) {
    const std::vector<uint8_t> bytes = EncodeBmp(image);
    benchmark::DoNotOptimize(bytes.data());
  }
}

BENCHMARK(BM_CentredOverTextureWithShadow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchedKeepingProportions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetWallPaper)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawStretched)->Unit(benchmark::kMillisecond);
// Argument 0 encodes a screen-sized image of one colour. Argument 1 encodes the photo.
BENCHMARK(BM_EncodeBmp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vistrel

BENCHMARK_MAIN();
