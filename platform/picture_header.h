// The size that a BMP, JPEG or GIF states in its header, read without
// decoding a pixel, so that an oversized picture is refused before it takes
// the memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vistrel {

struct PictureSize {
  long long width = 0;
  long long height = 0;
  // Where a decoder's first frame stands in the picture: a GIF's frame may
  // cover only part of its logical screen. 0, 0 for the other formats.
  long long frameLeft = 0;
  long long frameTop = 0;
};

// Where the header's bytes come from: a file, a stream, a buffer.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Exactly n bytes from offset into buffer, or false.
  virtual bool ReadAt(uint64_t offset, void* buffer, size_t n) = 0;
};

// The bytes of a buffer that the caller keeps alive.
class BufferSource : public ByteSource {
 public:
  BufferSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool ReadAt(uint64_t offset, void* buffer, size_t n) override;

 private:
  const uint8_t* data_;
  size_t size_;
};

// Headers that put the size further in than this are taken as damage.
inline constexpr uint64_t kPictureHeaderSearchLimit = 16u << 20;

// False when the bytes are none of the three formats or end before the size.
// For a GIF the larger of the screen and the first frame in each direction;
// a frame larger than the screen stands at its top left, as viewers show it.
// A GIF without any colour table is refused: it has no colours to show.
// A JPEG's walk is as lenient as a decoder's: bytes between segments are
// skipped up to the next marker, and an APPn or comment stating a length
// below two is taken as empty.
bool ReadPictureSize(ByteSource& in, PictureSize& size);

}  // namespace vistrel
