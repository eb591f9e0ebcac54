// When a change run changes the wallpaper, and which candidate it takes.
#pragma once

#include <cstdint>
#include <string>

namespace vistrel {

// trocar: 1 at every start, 2 daily, 3 weekly (on Sundays). trocou is the
// stored date text of the last change, today the date text of today, weekday
// counts Sunday as 1. Any other trocar counts as 1, the default interval.
bool IsChangeDue(int16_t trocar, const std::string& trocou, const std::string& today, int weekday);

// Index of the candidate for r (0 <= r < 1): floor(count * r), always within
// 0 .. count - 1; 0 when count is below 1.
int32_t PickCandidateIndex(int32_t count, float r);

}  // namespace vistrel
