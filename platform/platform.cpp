// What the seam offers on top of its own calls, for platforms that do not
// do better themselves.
#include "platform/platform.h"

#include <algorithm>
#include <cstring>

#include "platform/image.h"

namespace vistrel {

namespace {

// Rows of an image in memory, owned or borrowed.
class ImageReader final : public PictureReader {
 public:
  explicit ImageReader(Image image) : owned_(std::move(image)), image_(owned_) {}
  explicit ImageReader(const Image* image) : image_(*image) {}
  int Width() const override { return image_.width; }
  int Height() const override { return image_.height; }
  bool ReadRows(int first, int count, uint32_t* dest) override {
    if (first < 0 || count < 0 || first > image_.height - count) return false;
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

class GatheringWriter final : public FileWriter {
 public:
  GatheringWriter(Platform& platform, std::string path, size_t size)
      : platform_(platform), path_(std::move(path)), bytes_(size, 0) {}
  bool Write(uint64_t offset, const uint8_t* data, size_t size) override {
    if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
    std::copy(data, data + size, bytes_.begin() + std::ptrdiff_t(offset));
    return true;
  }
  bool Commit() override { return platform_.ReplaceFile(path_, bytes_); }

 private:
  Platform& platform_;
  std::string path_;
  std::vector<uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<PictureReader> ReaderOver(Image image) {
  if (!Consistent(image)) return nullptr;
  return std::make_unique<ImageReader>(std::move(image));
}

std::unique_ptr<PictureReader> BorrowingReader(const Image& image) {
  if (!Consistent(image)) return nullptr;
  return std::make_unique<ImageReader>(&image);
}

std::unique_ptr<PictureReader> Platform::OpenPicture(const std::string& path) {
  Image image;
  if (!LoadPicture(path, image)) return nullptr;
  return ReaderOver(std::move(image));
}

std::unique_ptr<FileWriter> Platform::BeginReplaceFile(const std::string& path, uint64_t size) {
  if (size > (uint64_t(1) << 31)) return nullptr;
  return std::make_unique<GatheringWriter>(*this, path, size_t(size));
}

}  // namespace vistrel
