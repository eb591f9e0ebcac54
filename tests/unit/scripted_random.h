// A random generator that gives the numbers a test lists, then a fixed one.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "wallpaper/random.h"

namespace vistrel::testing {

class ScriptedRandom : public RandomGenerator {
 public:
  explicit ScriptedRandom(std::vector<float> values, float after = 0.0f)
      : values_(std::move(values)), after_(after) {}
  float Next() override {
    ++draws;
    return next_ < values_.size() ? values_[next_++] : after_;
  }
  int draws = 0;

 private:
  std::vector<float> values_;
  size_t next_ = 0;
  float after_;
};

}  // namespace vistrel::testing
