// The sanitizer run fails on its first report instead of printing it and
// going on (which would let a test pass through undefined behaviour).
#include <gtest/gtest.h>

#include <climits>

TEST(SanitizerTest, UndefinedBehaviourStopsTheProgram) {
#ifndef FOOTBALL_SANITIZE
  GTEST_SKIP() << "only the sanitizer build checks this";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        volatile int big = INT_MAX;
        volatile int sum = big + 1;
        (void)sum;
      },
      "signed integer overflow");
#endif
}
