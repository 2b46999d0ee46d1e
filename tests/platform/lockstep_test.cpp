// Lock-step between two sides wired through a simulated link (one-way delay,
// jitter and loss on a virtual clock): both simulate every frame with the
// same inputs whatever the link does, the delay follows the round trip and
// never moves a frame already sent, bad packets change nothing, and the
// first checkpoint that differs is found.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <queue>
#include <random>

#include "platform/net/lockstep.h"

using namespace engine::net;

namespace {

constexpr double kFrame = 1.0 / 60.0;

Lockstep::Config Config() {
  Lockstep::Config c;
  c.axes = {false, false, true};  // two buttons and an axis
  return c;
}

// Two sides paced at 60 frames a second on a virtual clock; each samples
// inputs of its own (a press every so often, an axis that moves) and
// records the inputs it simulated each frame with.
struct Match {
  struct Link {
    double oneWay = 0.0;
    double jitter = 0.0;
    double loss = 0.0;
  } link;
  struct InFlight {
    double at;
    long order;
    int to;
    Inputs packet;
    bool operator>(const InFlight& o) const { return at != o.at ? at > o.at : order > o.order; }
  };
  Lockstep side[2]{Lockstep(Config()), Lockstep(Config())};
  std::map<long, std::pair<FrameInputs, FrameInputs>> seen[2];  // frame -> (side 0's, side 1's) inputs
  std::priority_queue<InFlight, std::vector<InFlight>, std::greater<InFlight>> wire;
  std::mt19937 random{7};
  long order = 0;
  long waited[2] = {0, 0};  // frames that could not start on time
  long waitedFor[2] = {0, 0};
  std::map<long, int> delayAt[2];  // frame sampled -> delay then

  FrameInputs Sample(int s, long g) {
    FrameInputs f;
    if (g % 23 == static_cast<long>(s) * 5) f.changes.push_back({0, 1.0f});
    if (g % 23 == static_cast<long>(s) * 5 + 4) f.changes.push_back({0, 0.0f});
    if (g % 31 == 7) f.changes.push_back({2, std::sin(static_cast<float>(g)) * 0.5f});
    return f;
  }

  void Send(int from, double now) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Inputs p = side[from].Outgoing(now);
    if (u(random) < link.loss) return;
    wire.push({now + link.oneWay + link.jitter * u(random), order++, 1 - from, p});
  }

  // Runs both sides until each has simulated `frames` frames (or the clock gives up).
  void Run(long frames, double limitSeconds = 600.0) {
    double now = 0.0;
    double due[2] = {0.0, 0.003};  // the guest starts a moment later
    while ((side[0].simulated() < frames || side[1].simulated() < frames) && now < limitSeconds) {
      now += 0.001;
      while (!wire.empty() && wire.top().at <= now) {
        InFlight p = wire.top();
        wire.pop();
        std::string why;
        ASSERT_EQ(side[p.to].Receive(p.packet, now, &why), Lockstep::Verdict::Used) << why;
      }
      for (int s = 0; s < 2; ++s) {
        Lockstep& l = side[s];
        if (now < due[s] || l.simulated() >= frames) continue;
        const long f = l.simulated() + 1;
        l.AdaptDelay(now);
        delayAt[s][f] = l.delay();
        l.CommitUpTo(f, [&](long g) { return Sample(s, g); });
        if (!l.Ready(f)) {
          if (waitedFor[s] != f) ++waited[s];
          waitedFor[s] = f;
          if (static_cast<long>(now * 1000) % 17 == 0) Send(s, now);
          continue;
        }
        FrameInputs mine = l.TakeLocal(f), theirs = l.TakeRemote(f);
        seen[s][f] = s == 0 ? std::make_pair(mine, theirs) : std::make_pair(theirs, mine);
        l.Simulated(f);
        Send(s, now);
        due[s] = std::max(due[s] + kFrame, now - 2 * kFrame);
      }
    }
  }

  // Both sides simulated each frame with the same inputs, and those are what each sampled.
  void ExpectSameInputs(long frames) {
    ASSERT_EQ(side[0].simulated(), frames);
    ASSERT_EQ(side[1].simulated(), frames);
    long pressesSeen = 0;
    for (long f = 1; f <= frames; ++f) {
      ASSERT_EQ(seen[0][f], seen[1][f]) << "frame " << f;
      pressesSeen += static_cast<long>(seen[0][f].first.changes.size() + seen[0][f].second.changes.size());
    }
    EXPECT_GT(pressesSeen, frames / 10);
  }
};

TEST(Lockstep, BothSidesSimulateEveryFrameWithTheSameInputsOverAnyLink) {
  struct Case {
    const char* what;
    double oneWay, jitter, loss;
    int delayLow, delayHigh;
  };
  const Case cases[] = {
      {"loopback", 0.0002, 0.0, 0.0, 2, 2},
      {"50 ms round trip", 0.025, 0.004, 0.0, 3, 4},
      {"100 ms round trip, jitter and 5% loss", 0.05, 0.02, 0.05, 5, 8},
  };
  for (const Case& c : cases) {
    Match m;
    m.link = {c.oneWay, c.jitter, c.loss};
    m.Run(1800);
    SCOPED_TRACE(c.what);
    m.ExpectSameInputs(1800);
    for (const Lockstep& l : m.side) {
      EXPECT_GE(l.delay(), c.delayLow);
      EXPECT_LE(l.delay(), c.delayHigh);
      EXPECT_NEAR(l.roundTrip().smoothed(), 2 * c.oneWay + c.jitter, 0.02);
    }
    // Once the delay has settled, the frames waited are few.
    EXPECT_LT(m.waited[0] + m.waited[1], c.loss > 0 ? 90 : 20) << m.waited[0] << " " << m.waited[1];
  }
}

TEST(Lockstep, ADelayThatChangesNeverMovesAFrameAlreadySent) {
  Lockstep l(Config());
  long sampledAt = 0;
  std::map<long, long> sampleFrame;  // frame filled -> the frame it was sampled before
  auto sample = [&](long g) {
    sampleFrame[g] = sampledAt;
    return FrameInputs{};
  };
  // Frames 1..3 at delay 2, then the round trip grows (the delay climbs a
  // frame each half second), then it falls again.
  double now = 0.0;
  Inputs echo;
  for (long f = 1; f <= 600; ++f, now += kFrame) {
    sampledAt = f;
    const long before = l.committed();
    l.CommitUpTo(f, sample);
    EXPECT_GE(l.committed(), before) << "frame " << f;
    EXPECT_EQ(l.committed(), std::max(before, f + l.delay()));
    // The peer echoes our stamp after a round trip of 150 ms until frame
    // 300, then of 1 ms.
    Inputs out = l.Outgoing(now);
    echo = Inputs{};
    echo.echoMs = out.sentMs;
    echo.echoHeldMs = 0;
    echo.ack = static_cast<std::uint32_t>(l.committed());
    const double rtt = f < 300 ? 0.150 : 0.001;
    std::string why;
    ASSERT_EQ(l.Receive(echo, now + rtt, &why), Lockstep::Verdict::Used) << why;
    l.AdaptDelay(now);
    l.Simulated(f);
  }
  // Every frame was filled once, by a sample taken no later than itself.
  for (long g = 1; g <= l.committed(); ++g) {
    ASSERT_TRUE(sampleFrame.count(g)) << g;
    EXPECT_LE(sampleFrame[g], g);
  }
  EXPECT_EQ(l.delay(), 2);  // back at the least after the round trip fell
}

TEST(Lockstep, APacketThatMakesNoSenseIsRefusedAndChangesNothing) {
  Lockstep l(Config());
  l.CommitUpTo(1, [](long) { return FrameInputs{}; });  // frames 1..3 committed
  Inputs good;
  good.firstFrame = 1;
  good.frames.resize(2);
  std::string why;
  ASSERT_EQ(l.Receive(good, 0.0, &why), Lockstep::Verdict::Used) << why;
  ASSERT_EQ(l.received(), 2);
  struct Case {
    const char* what;
    std::function<void(Inputs&)> spoil;
    const char* problem;
  };
  const Case cases[] = {
      {"acknowledges frames never sent", [](Inputs& p) { p.ack = 9; }, "past the last one sent"},
      {"simulated without our inputs", [](Inputs& p) { p.ack = 1, p.simulated = 2; }, "without our inputs"},
      {"a gap", [](Inputs& p) { p.firstFrame = 5; }, "leave a gap"},
      {"an input outside the set",
       [](Inputs& p) {
         p.frames[0].changes = {{3, 1.0f}};
       },
       "outside the 3"},
      {"a button half pressed",
       [](Inputs& p) {
         p.frames[0].changes = {{1, 0.5f}};
       },
       "neither up nor down"},
      {"a checkpoint between checkpoints",
       [](Inputs& p) {
         p.checkpoints = {{30, 1}};
       },
       "not one"},
      {"a delay past the limit", [](Inputs& p) { p.delay = 200; }, "input delay"},
  };
  for (const Case& c : cases) {
    Inputs p;
    p.firstFrame = 3;
    p.frames.resize(1);
    c.spoil(p);
    why.clear();
    const Lockstep::Verdict v = l.Receive(p, 1.0, &why);
    EXPECT_EQ(v, Lockstep::Verdict::Bad) << c.what;
    EXPECT_NE(why.find(c.problem), std::string::npos) << c.what << ": " << why;
    EXPECT_EQ(l.roundTrip().samples(), 0) << c.what;
  }
  Lockstep::Config small = Config();
  small.window = 8;
  Lockstep w(small);
  Inputs far;
  far.firstFrame = 1;
  far.frames.resize(9);
  EXPECT_EQ(w.Receive(far, 0.0, &why), Lockstep::Verdict::Bad);
  EXPECT_NE(why.find("too far"), std::string::npos) << why;
  EXPECT_EQ(w.received(), 0);
}

TEST(Lockstep, TheFirstCheckpointThatDiffersIsTheMismatch) {
  Match m;
  m.link.oneWay = 0.01;
  m.Run(200);
  for (long f : {60L, 120L, 180L}) {
    m.side[0].LocalCheckpoint(f, f == 60 ? 1 : 2);
    m.side[1].LocalCheckpoint(f, f == 60 ? 1 : 3);
  }
  m.Run(400);
  for (const Lockstep& l : m.side) {
    ASSERT_TRUE(l.mismatch().has_value());
    EXPECT_EQ(l.mismatch()->frame, 120);
  }
  EXPECT_EQ(m.side[0].mismatch()->local, 2u);
  EXPECT_EQ(m.side[0].mismatch()->remote, 3u);
}

TEST(Lockstep, APeerThatLeftNoLongerHoldsTheFramesUp) {
  Match m;
  m.Run(100);
  Lockstep& l = m.side[0];
  const long last = l.received();
  l.CommitUpTo(last + 1, [](long) { return FrameInputs{}; });
  EXPECT_FALSE(l.Ready(last + 1));
  l.PeerLeft();
  EXPECT_TRUE(l.Ready(last + 1));
  EXPECT_TRUE(l.TakeRemote(last + 1).empty());
}

TEST(Lockstep, TheDelayCoversTheRoundTrip) {
  // One way and a lost packet's frame, in whole frames, within the limits.
  EXPECT_EQ(DelayFor(0.0, kFrame, 2, 12), 2);
  EXPECT_EQ(DelayFor(0.054, kFrame, 2, 12), 4);
  EXPECT_EQ(DelayFor(0.120, kFrame, 2, 12), 6);
  EXPECT_EQ(DelayFor(2.0, kFrame, 2, 12), 12);
}

}  // namespace
