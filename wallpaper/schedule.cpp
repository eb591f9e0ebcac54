#include "wallpaper/schedule.h"

#include <cmath>

namespace vistrel {

bool IsChangeDue(int16_t trocar, const std::string& trocou, const std::string& today, int weekday) {
  switch (trocar) {
    case 2:
      return trocou != today;
    case 3:
      return weekday == 1 && trocou != today;
    default:
      return true;
  }
}

int32_t PickCandidateIndex(int32_t count, float r) {
  if (count < 1) return 0;
  // The count as a single, the product in double: exact for any single r.
  const double product = double(float(count)) * double(r);
  if (!(product > 0.0)) return 0;  // also a NaN r
  const double index = std::floor(product);
  // A single count above 2^24 may round up past the real count.
  if (index >= double(count - 1)) return count - 1;
  return int32_t(index);
}

}  // namespace vistrel
