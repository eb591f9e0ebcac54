#include "wallpaper/random.h"

#include <cstring>

namespace vistrel {

namespace {

uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

SeededRandom::SeededRandom(float secondsSinceMidnight) {
  uint32_t bits = 0;
  std::memcpy(&bits, &secondsSinceMidnight, sizeof bits);
  state_ = Mix(uint64_t(bits) ^ 0x56435452454C0000ull);
}

float SeededRandom::Next() {
  state_ += 0x9E3779B97F4A7C15ull;
  // The top 24 bits fill a single's mantissa exactly, so r never reaches 1.
  return float(Mix(state_) >> 40) * (1.0f / 16777216.0f);
}

}  // namespace vistrel
