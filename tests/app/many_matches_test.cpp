// Several matches in one process: each engine owns everything its match
// changes, so matches stepped in turn on one thread, or at once on several,
// end exactly as each ends when played alone (the report, wall time aside,
// and where every body stands).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/app/headless_match.h"

namespace football::test {
namespace {

// Whole matches: goals (whose counters, flag and freeze belong to the match)
// and full time.
constexpr float kSeconds = 90.0f;

nlohmann::json Alone(std::uint64_t seed) {
  HeadlessMatch m(seed, kSeconds);
  EXPECT_TRUE(m.ok());
  m.Play();
  return m.Report();
}

TEST(ManyMatches, TwoMatchesSteppedInTurnFrameByFrameEachEndAsPlayedAlone) {
  const std::uint64_t seeds[2] = {7, 1234};
  const nlohmann::json alone[2] = {Alone(seeds[0]), Alone(seeds[1])};
  ASSERT_NE(alone[0]["position_hash"], alone[1]["position_hash"]) << "two seeds that play alike show nothing";

  HeadlessMatch a(seeds[0], kSeconds), b(seeds[1], kSeconds);
  ASSERT_TRUE(a.ok() && b.ok());
  for (bool more = true; more;) {
    const bool stepA = a.Step();
    const bool stepB = b.Step();
    more = stepA || stepB;
  }
  EXPECT_EQ(a.Report(), alone[0]);
  EXPECT_EQ(b.Report(), alone[1]);
}

TEST(ManyMatches, FourMatchesOnFourThreadsAtOnceEachEndAsPlayedAlone) {
  const std::uint64_t seeds[4] = {1, 7, 42, 1234};
  std::vector<nlohmann::json> alone;
  for (std::uint64_t s : seeds) alone.push_back(Alone(s));

  // Made here, played on threads of their own: an engine belongs to no thread.
  std::vector<std::unique_ptr<HeadlessMatch>> matches;
  for (std::uint64_t s : seeds) matches.push_back(std::make_unique<HeadlessMatch>(s, kSeconds));
  std::vector<std::thread> threads;
  for (auto& m : matches) threads.emplace_back([&m] { m->Play(); });
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < matches.size(); ++i) EXPECT_EQ(matches[i]->Report(), alone[i]) << "seed " << seeds[i];
}

}  // namespace
}  // namespace football::test
