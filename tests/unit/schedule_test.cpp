/*
 * Tests the scheduling helpers, each on its own. IsChangeDue decides from an interval code, a
 * stored date text, today's text and a weekday number. PickCandidateIndex turns a count and a draw
 * in [0, 1) into an index. SeededRandom gives the same draws again for the same seed.
 */
#include "wallpaper/schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "wallpaper/random.h"

namespace vistrel {
namespace {

// One row of the table: the interval code, the stored date text, today's text, the weekday number
// (1 is the cases' Sunday) and the expected answer.
struct DueCase {
  int16_t trocar;
  const char* trocou;
  const char* today;
  int weekday;
  bool due;
};

class IsChangeDueTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(IsChangeDueTest, FollowsTheInterval) {
  const DueCase& c = GetParam();
  EXPECT_EQ(IsChangeDue(c.trocar, c.trocou, c.today, c.weekday), c.due);
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, IsChangeDueTest,
    ::testing::Values(
        // Every start: the stored date plays no part.
        DueCase{1, "12/14/2026", "12/14/2026", 2, true}, DueCase{1, "", "12/14/2026", 1, true},
        // Daily: only the texts count, exactly.
        DueCase{2, "12/14/2026", "12/14/2026", 2, false}, DueCase{2, "12/13/2026", "12/14/2026", 2, true},
        DueCase{2, "", "12/14/2026", 2, true}, DueCase{2, "12/14/2026 ", "12/14/2026", 2, true},
        DueCase{2, "14/12/2026", "12/14/2026", 2, true},  // the short date form changed
        // Weekly: Sundays only, then as daily.
        DueCase{3, "12/06/2026", "12/13/2026", 1, true}, DueCase{3, "12/13/2026", "12/13/2026", 1, false},
        DueCase{3, "", "12/14/2026", 2, false}, DueCase{3, "12/06/2026", "12/12/2026", 7, false},
        // Out of range counts as the default, every start.
        DueCase{0, "12/14/2026", "12/14/2026", 2, true}, DueCase{4, "12/14/2026", "12/14/2026", 2, true}));

// The index is count times r, floored: 10 × 0.5 gives 5.
TEST(PickCandidateIndexTest, FloorsCountTimesR) {
  const float justBelowOne = std::nextafter(1.0f, 0.0f);
  EXPECT_EQ(PickCandidateIndex(32767, justBelowOne), 32766);
  EXPECT_EQ(PickCandidateIndex(32767, 0.0f), 0);
  EXPECT_EQ(PickCandidateIndex(1, justBelowOne), 0);
  EXPECT_EQ(PickCandidateIndex(10, 0.5f), 5);
  EXPECT_EQ(PickCandidateIndex(10, 0.3f), 3);   // 0.3f lies above 0.3: 3.0000001
  // 3 × 0.33333334f lies just above 1, so it gives 1; 0.3333333f lies just below 1/3, so it gives
  // 0.
  EXPECT_EQ(PickCandidateIndex(3, 0.33333334f), 1);
  EXPECT_EQ(PickCandidateIndex(3, 0.3333333f), 0);
}

TEST(PickCandidateIndexTest, CountsBeyondSixteenBitsStayInRange) {
  const float justBelowOne = std::nextafter(1.0f, 0.0f);
  EXPECT_EQ(PickCandidateIndex(40000, justBelowOne), 39999);
  EXPECT_EQ(PickCandidateIndex(40000, 0.5f), 20000);
  // 2^24 + 3 as a single is 2^24 + 4: the product reaches the count itself.
  EXPECT_EQ(PickCandidateIndex(16777219, justBelowOne), 16777218);
  // 16777217 rounds to 2^24 as a single, and 2^24 × (1 − 2^-24) is 16777215.
  EXPECT_EQ(PickCandidateIndex(16777217, justBelowOne), 16777215);
  const int32_t top = std::numeric_limits<int32_t>::max();
  // The largest int32 rounds to 2^31 as a single, and 2^31 × (1 − 2^-24) is 2^31 − 128, which is
  // 2147483520.
  EXPECT_EQ(PickCandidateIndex(top, justBelowOne), 2147483520);
  EXPECT_EQ(PickCandidateIndex(top, 1.0f), top - 1);
}

TEST(PickCandidateIndexTest, BadInputGivesASafeIndex) {
  EXPECT_EQ(PickCandidateIndex(0, 0.5f), 0);
  EXPECT_EQ(PickCandidateIndex(-5, 0.5f), 0);
  EXPECT_EQ(PickCandidateIndex(10, -0.5f), 0);
  // An r of exactly 1 is held to the last index, 9, rather than reaching the count.
  EXPECT_EQ(PickCandidateIndex(10, 1.0f), 9);
  EXPECT_EQ(PickCandidateIndex(10, std::numeric_limits<float>::quiet_NaN()), 0);
}

// 90000 draws over 9 buckets is 10000 each, and each must fall between 9500 and 10500. int(r * 9)
// stays within 0..8 because r < 1 is asserted first.
TEST(SeededRandomTest, DrawsLieInTheUnitIntervalAndSpreadEvenly) {
  SeededRandom random(43210.5f);
  int buckets[9] = {};
  constexpr int kDraws = 90000;
  for (int i = 0; i < kDraws; ++i) {
    const float r = random.Next();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    ++buckets[int(r * 9)];
  }
  for (int count : buckets) {
    EXPECT_GT(count, kDraws / 9 * 95 / 100);
    EXPECT_LT(count, kDraws / 9 * 105 / 100);
  }
}

TEST(SeededRandomTest, SameSeedSameSequenceOtherSeedOtherSequence) {
  // The seed of c is one step above 100.25, so even the smallest change of seed must change the
  // draws.
  SeededRandom a(100.25f), b(100.25f), c(std::nextafter(100.25f, 200.0f)), d(0.0f);
  std::set<float> successive;
  bool differs = false, differsFromZero = false;
  for (int i = 0; i < 30; ++i) {
    const float ra = a.Next();
    EXPECT_EQ(ra, b.Next());
    differs |= ra != c.Next();
    differsFromZero |= ra != d.Next();
    successive.insert(ra);
  }
  EXPECT_TRUE(differs);
  EXPECT_TRUE(differsFromZero);
  // Successive draws of one run are not the same number over again.
  EXPECT_EQ(successive.size(), 30u);
}

}  // namespace
}  // namespace vistrel
