// The size that a BMP, JPEG or GIF states in its header, read without
// decoding a pixel, so that an oversized picture is refused before it takes
// the memory; and what else a decoder must not be handed: a JPEG of too many
// scans, a GIF's frames after its first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vistrel {

struct PictureSize {
  long long width = 0;
  long long height = 0;
  // Where a decoder's first frame stands in the picture: a GIF's frame may
  // cover only part of its logical screen. 0, 0 for the other formats.
  long long frameLeft = 0;
  long long frameTop = 0;
};

// Little-endian fields of the picture formats' headers.
inline uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Where the header's bytes come from: a file, a stream, a buffer.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to n bytes from offset into buffer, fewer only where the bytes end;
  // how many.
  virtual size_t ReadUpTo(uint64_t offset, void* buffer, size_t n) = 0;
  // Exactly n bytes from offset into buffer, or false.
  bool ReadAt(uint64_t offset, void* buffer, size_t n) { return ReadUpTo(offset, buffer, n) == n; }
};

// The bytes of a buffer that the caller keeps alive.
class BufferSource : public ByteSource {
 public:
  BufferSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t ReadUpTo(uint64_t offset, void* buffer, size_t n) override;

 private:
  const uint8_t* data_;
  size_t size_;
};

// Headers that put the size further in than this are taken as damage.
inline constexpr uint64_t kPictureHeaderSearchLimit = 16u << 20;

// Each scan of a JPEG costs a decoder a pass over every block of each
// component it covers, and a scan of nothing but end-of-band runs takes a
// few dozen bytes however large the picture (an arithmetic-coded one none
// at all): a JPEG whose scans make more passes than this is refused, a scan
// counted once for each component it names. libjpeg's progressive scripts
// make 14 (10 scans, two of them over all three components; 6 for grey),
// 24 for four components; mozjpeg's optimised ones about a dozen scans. At the size
// bound a pass costs a decoder up to about a tenth of a second (arithmetic
// coding, four components), so the slowest picture takes some seconds where
// libjpeg-turbo's limit for scans (500, TurboJPEG's TJFLAG_LIMITSCANS) would
// let one take minutes.
inline constexpr int kMaxJpegScanPasses = 100;

// A JPEG's scans, and a GIF's first image, must end within this many bytes
// of the file's start, else the picture is refused: the walk that counts
// the scans reads no further, nor is more of a GIF copied for its decoder.
// No real picture of the allowed size comes near: a 50-megapixel JPEG of
// noise at the highest quality without subsampling takes 53 MB, and a
// GIF's image at most 12 bits a pixel, 75 MB.
inline constexpr uint64_t kPictureDataLimit = 128u << 20;

// False when the bytes are none of the three formats or end before the size.
// For a GIF the larger of the screen and the first frame in each direction;
// a frame larger than the screen stands at its top left, as viewers show it.
// A GIF without any colour table is refused: it has no colours to show.
// A JPEG's walk is as lenient as a decoder's: bytes between segments are
// skipped up to the next marker, and an APPn or comment stating a length
// below two is taken as empty. Past its frame header a JPEG is walked on to
// its end (EOI, or where its bytes end) counting its scans' passes: more
// than kMaxJpegScanPasses, or an end past kPictureDataLimit, is refused.
bool ReadPictureSize(ByteSource& in, PictureSize& size);

bool IsGif(ByteSource& in);

// A GIF's first image as a GIF of its own, for a decoder that reads every
// frame as it opens the file: the header and logical screen; the colour
// table that the image uses (the global one or its own), padded with black
// to 256 colours, so that every index a pixel can hold has a colour; the
// last graphic control extension before the image (its transparency); the
// image descriptor, LZW code size and data sub-blocks; the trailer. Where
// the file ends inside the data, what there is, closed with a terminator.
// The data stays in the file: head and tail are made here, and the whole is
// head, the dataSize bytes at dataAt, tail.
struct GifFirstImage {
  std::vector<uint8_t> head;  // up to and with the LZW code size
  uint64_t dataAt = 0, dataSize = 0;
  std::vector<uint8_t> tail;  // a sub-block cut short, the terminator, the trailer
  uint64_t size() const { return head.size() + dataSize + tail.size(); }
  // The whole, size() bytes, into out; false where the data cannot be read.
  bool CopyTo(ByteSource& in, uint8_t* out) const;
};

// False where ReadPictureSize refuses the bytes as a GIF, where the file
// ends before the image's LZW code size, and where the image's data goes on
// past kPictureDataLimit.
bool FindGifFirstImage(ByteSource& in, GifFirstImage& image);

}  // namespace vistrel
