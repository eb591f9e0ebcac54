// The random numbers of a change run: one generator, seeded once from the
// time of day, serves the pick of the picture and the texture tries.
#pragma once

#include <cstdint>

namespace vistrel {

class RandomGenerator {
 public:
  virtual ~RandomGenerator() = default;
  // The next number r, 0 <= r < 1.
  virtual float Next() = 0;
};

// SplitMix64 over the bits of the seed: seeds that differ in any bit give
// unrelated sequences, and successive draws never repeat a state.
class SeededRandom final : public RandomGenerator {
 public:
  explicit SeededRandom(float secondsSinceMidnight);
  float Next() override;

 private:
  uint64_t state_;
};

}  // namespace vistrel
