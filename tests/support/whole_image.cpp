/*
 * Wraps the program's banded bitmap, shading and composition routines so that callers can work
 * with a whole Image in memory. EncodeBmp joins the headers with the band rows, and DecodeBmp
 * parses the plain 24- and 32-bit forms back into pixels. ComposeWallpaper copies every composed
 * band into one screen image, and the picture overloads lend the whole image through a borrowing
 * reader. Gathering, made by GatheringWriter, collects positioned writes in a buffer and hands the
 * full buffer to a callback on Commit.
 */
#include "tests/support/whole_image.h"

#include <algorithm>
#include <cstdlib>

#include "wallpaper/bmp.h"

namespace vistrel {

namespace {

// Little-endian reads; callers check first that the bytes are present.
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// Sizes of the file header and of the smallest info header the decoder accepts.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

// Writes land in a zero-filled buffer of fixed size; any bytes left unwritten are still zero when
// Commit passes the buffer on.
class Gathering final : public FileWriter {
 public:
  Gathering(size_t size, std::function<bool(const std::vector<uint8_t>&)> commit)
      : bytes_(size, 0), commit_(std::move(commit)) {}
  bool Write(uint64_t offset, const uint8_t* data, size_t size) override {
    // Comparing size with the room left avoids offset + size wrapping: with 10 bytes, offset 8 and
    // size 3, 3 > 2 refuses it.
    if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
    std::copy(data, data + size, bytes_.begin() + std::ptrdiff_t(offset));
    return true;
  }
  bool Commit() override { return commit_(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
  std::function<bool(const std::vector<uint8_t>&)> commit_;
};

}  // namespace

std::vector<uint8_t> EncodeBmp(const Image& image) {
  // An image whose pixel count is not width times height is refused; the product is taken in
  // size_t so it cannot overflow int.
  if (image.empty() || image.pixels.size() != size_t(image.width) * size_t(image.height)) return {};
  std::vector<uint8_t> file = BmpHeaders(image.width, image.height);
  // Empty headers mean the size does not fit the format.
  if (file.empty()) return {};
  std::vector<uint8_t> rows;
  // The image is read-only here; the band only names its rows.
  BmpBandRows(Band{const_cast<uint32_t*>(image.pixels.data()), image.width, 0, image.height}, rows);
  file.insert(file.end(), rows.begin(), rows.end());
  return file;
}

bool DecodeBmp(const std::vector<uint8_t>& bytes, Image& out) {
  if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint8_t* h = bytes.data();
  // Where the pixel data starts, from byte 10 of the file header.
  const uint32_t dataOffset = Get32(h + 10);
  const uint8_t* info = h + kFileHeaderSize;
  // Larger info headers are accepted; their extra fields are ignored.
  if (Get32(info) < kInfoHeaderSize) return false;
  const int32_t width = int32_t(Get32(info + 4));
  const int32_t rawHeight = int32_t(Get32(info + 8));
  const uint16_t bits = Get16(info + 14);
  // Exactly one plane, compression 0 (uncompressed), and 24 or 32 bits only.
  if (Get16(info + 12) != 1 || Get32(info + 16) != 0 || (bits != 24 && bits != 32)) return false;
  // A negative height means top-down; INT32_MIN is refused because its absolute value does not fit
  // in int32_t.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return false;
  const bool bottomUp = rawHeight > 0;
  const int32_t height = std::abs(rawHeight);
  const uint64_t bytesPerPixel = bits / 8;
  // Rows pad to four bytes: width 5 at 24 bits is 15 bytes, so the stride is 16.
  const uint64_t stride = (uint64_t(width) * bytesPerPixel + 3) & ~uint64_t(3);
  // Worked in 64 bits so that a huge header cannot wrap; every row must lie inside the file.
  if (uint64_t(dataOffset) + stride * uint64_t(height) > bytes.size()) return false;

  Image image(width, height);
  for (int32_t y = 0; y < height; ++y) {
    // A bottom-up file stores the top row last: with height 3, y = 0 reads file row 2.
    const int32_t fileRow = bottomUp ? height - 1 - y : y;
    const uint8_t* src = h + dataOffset + uint64_t(fileRow) * stride;
    for (int32_t x = 0; x < width; ++x) {
      // Bytes are stored blue, green, red; a 32-bit file's fourth byte is skipped.
      image.at(x, y) = MakePixel(src[2], src[1], src[0]);
      src += bytesPerPixel;
    }
  }
  out = std::move(image);
  return true;
}

void SombraInterna(Image& surface, int32_t depth, int32_t colour) {
  SombraInterna(surface, SurfaceView{0, 0, surface.width, surface.height}, depth, colour);
}

void SombraInterna(Image& image, const SurfaceView& view, int32_t depth, int32_t colour) {
  if (image.empty()) return;
  SombraInterna(Band{image.pixels.data(), image.width, 0, image.height}, view, depth, colour);
}

Image ComposeWallpaper(Platform& platform, RandomGenerator& random, const WallpaperInputs& inputs,
                       const Image& picture, const MeasuredSize& measured, const ClipBox& clipBox) {
  int w = 0, h = 0;
  ScreenPixels(inputs, w, h);
  std::unique_ptr<PictureReader> reader = BorrowingReader(picture);
  // A zero width from ScreenPixels, or no reader, gives an empty image.
  if (w == 0 || !reader) return Image();
  Image screen(w, h);
  const ComposeResult result =
      ComposeInBands(platform, random, inputs, *reader, measured, clipBox, [&](const Band& band) {
        // Each band is copied to its top row's place; returning true lets composition go on.
        std::copy_n(band.pixels, size_t(band.rows) * size_t(w), &screen.pixels[size_t(band.top) * size_t(w)]);
        return true;
      });
  // Any result but Done discards the partly filled screen.
  return result == ComposeResult::Done ? screen : Image();
}

WallpaperOutcome SetWallPapperComBorda(Platform& platform, RandomGenerator& random,
                                       const WallpaperInputs& inputs, const Image& picture,
                                       const MeasuredSize& measured, const ClipBox& clipBox) {
  std::unique_ptr<PictureReader> reader = BorrowingReader(picture);
  if (!reader) return WallpaperOutcome::PictureNotLoaded;
  return SetWallPapperComBorda(platform, random, inputs, *reader, measured, clipBox);
}

bool LoadWholePicture(Platform& platform, const std::string& path, Image& out) {
  const std::unique_ptr<PictureReader> reader = platform.OpenPicture(path);
  if (!reader) return false;
  Image image(reader->Width(), reader->Height());
  // All rows are read in one call; out is left as it was on failure.
  if (!reader->ReadRows(0, image.height, image.pixels.data())) return false;
  out = std::move(image);
  return true;
}

bool ReplaceWholeFile(Platform& platform, const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::unique_ptr<FileWriter> file = platform.BeginReplaceFile(path, bytes.size());
  // Short-circuits, so a failed write is never committed.
  return file && file->Write(0, bytes.data(), bytes.size()) && file->Commit();
}

std::unique_ptr<FileWriter> GatheringWriter(uint64_t size,
                                            std::function<bool(const std::vector<uint8_t>&)> commit) {
  // Sizes above 2^31 bytes get no writer, which keeps the size_t conversion and the allocation
  // bounded.
  if (size > (uint64_t(1) << 31)) return nullptr;
  return std::make_unique<Gathering>(size_t(size), std::move(commit));
}

}  // namespace vistrel
