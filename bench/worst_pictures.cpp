// The slowest pictures that the rules let through, at the size bound
// (8000 x 6250, 50 megapixels): JPEG scan floods with as many passes as the
// limit allows, of the kinds that cost a decoder most for each pass, and a
// GIF of noise. bench/worst_bench.sh times a change run on each.
// Usage: worst_pictures FOLDER   (writes the pictures into FOLDER)
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/picture_header.h"
#include "tests/fixtures/picture_makers.h"

namespace {

constexpr int kWidth = 8000, kHeight = 6250;

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: worst_pictures FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  using namespace vistrel;
  using namespace vistrel::testing;
  const int passes = kMaxJpegScanPasses;
  // Arithmetic-coded scans without data over four and three components:
  // the dearest passes; Huffman refinement scans of end-of-band runs, each
  // block's coefficients looked at again; first scans of end-of-band runs,
  // the flood as it was first met.
  std::mt19937 random(7);
  std::vector<uint32_t> colours(256);
  for (uint32_t& c : colours) c = random() & 0xFFFFFF;
  std::vector<uint8_t> indices(size_t(kWidth) * kHeight);
  for (uint8_t& i : indices) i = uint8_t(random());
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } pictures[] = {
      {"empty-scans-cmyk.jpg", MakeEmptyScanJpeg(kWidth, kHeight, 4, passes / 4)},
      {"empty-scans-colour.jpg", MakeEmptyScanJpeg(kWidth, kHeight, 3, passes / 3)},
      {"refinement-flood.jpg", MakeScanFloodJpeg(kWidth, kHeight, passes, true)},
      {"end-of-band-flood.jpg", MakeScanFloodJpeg(kWidth, kHeight, passes)},
      {"noise.gif",
       MakeGif({kWidth, kHeight, 0, 0, kWidth, kHeight, colours, true, false,
                [&](int x, int y) { return int(indices[size_t(y) * kWidth + size_t(x)]); }})},
  };
  for (const auto& p : pictures) {
    if (!Write(folder + p.name, p.bytes)) {
      std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), p.name);
      return 1;
    }
  }
  return 0;
}
