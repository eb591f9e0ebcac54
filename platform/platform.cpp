// Readers over pictures already in memory.
#include "platform/platform.h"

#include <cstring>
#include <new>

#include "platform/image.h"

namespace vistrel {

namespace {

// Rows of an image in memory, owned or borrowed.
class ImageReader final : public GuardedReader {
 public:
  // owned_ is declared before image_, so it is built before the reference binds to it; a borrowed
  // image leaves owned_ empty.
  explicit ImageReader(Image image) : owned_(std::move(image)), image_(owned_) {}
  explicit ImageReader(const Image* image) : image_(*image) {}
  int Width() const override { return image_.width; }
  int Height() const override { return image_.height; }
  bool Rows(int first, int count, uint32_t* dest) override {
    // ReadRows has checked the row range and Consistent checked that pixels holds width times
    // height, so the copy stays inside the image.
    std::memcpy(dest, &image_.pixels[size_t(first) * size_t(image_.width)],
                size_t(count) * size_t(image_.width) * sizeof(uint32_t));
    return true;
  }

 private:
  Image owned_;
  const Image& image_;
};

bool Consistent(const Image& image) {
  return !image.empty() && image.pixels.size() == size_t(image.width) * size_t(image.height);
}

}  // namespace

bool GuardedReader::ReadRows(int first, int count, uint32_t* dest) {
  // The test is written as first > Height() - count so that no sum can overflow int. For example,
  // height 100, first 90 and count 20 fail because 90 > 80.
  if (first < 0 || count < 0 || first > Height() - count) return false;
  try {
    return Rows(first, count, dest);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::unique_ptr<PictureReader> ReaderOver(Image image) {
  // An empty image, or one whose pixel count disagrees with its size, gets no reader.
  if (!Consistent(image)) return nullptr;
  return std::make_unique<ImageReader>(std::move(image));
}

std::unique_ptr<PictureReader> BorrowingReader(const Image& image) {
  if (!Consistent(image)) return nullptr;
  return std::make_unique<ImageReader>(&image);
}

}  // namespace vistrel
