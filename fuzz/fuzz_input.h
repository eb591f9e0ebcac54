// What the fuzz targets share: a failed check stops the run, and the input
// is read front to back so that a seed can be written by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vistrel::fuzz {

// Names the failed check's line, for whoever runs the input again.
inline void Require(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "check on line %d failed\n", line);
  std::abort();
}

// Each value takes one, two or four bytes (little-endian), as few as its
// range needs; past the end of the input every value is its range's lowest.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int Int(int lo, int hi) {
    const uint64_t range = uint64_t(int64_t(hi) - lo) + 1;
    const int bytes = range <= 0x100 ? 1 : range <= 0x10000 ? 2 : 4;
    uint64_t raw = 0;
    for (int i = 0; i < bytes; ++i) raw |= uint64_t(Byte()) << (8 * i);
    return int(int64_t(lo) + int64_t(raw % range));
  }
  bool Bool() { return Byte() & 1; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A file made from the input, each byte marked with the part it plays
// (Part names at least Field and Free), so that a target can change only
// bytes that play no part and still know the answer.
template <class Part>
struct MadeBytes {
  std::vector<uint8_t> bytes;
  std::vector<Part> parts;

  void Put(uint8_t b, Part p = Part::Field) {
    bytes.push_back(b);
    parts.push_back(p);
  }
  void Le16(uint32_t v, Part p = Part::Field) {
    Put(uint8_t(v), p);
    Put(uint8_t(v >> 8), p);
  }
  void Le32(uint32_t v, Part p = Part::Field) {
    Le16(v & 0xFFFF, p);
    Le16(v >> 16, p);
  }
  void Any(Input& in, int n, Part p = Part::Free) {
    for (int i = 0; i < n; ++i) Put(in.Byte(), p);
  }
};

// Any 32-bit value.
inline uint32_t Any32(Input& in) {
  return uint32_t(in.Int(0, 0xFFFF)) | uint32_t(in.Int(0, 0xFFFF)) << 16;
}

}  // namespace vistrel::fuzz
