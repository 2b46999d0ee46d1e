// Event lists, the seeded random source and the math conventions.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/core/events.h"
#include "platform/core/math.h"
#include "platform/core/random.h"

using namespace engine;

namespace {
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void Heard(int v) { log->push_back(name + std::to_string(v)); }
  void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};
// A subscriber the engine owns and may destroy.
struct Owned : Object {
  std::vector<std::string>* log;
  std::string name;
  Owned(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void Heard(int v) { log->push_back(name + std::to_string(v)); }
};
}  // namespace

TEST(EventList, IdentityAddRemoveAndSnapshotRaising) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  EventList<void(int)> ev;
  ev.Raise(0);  // empty: nothing happens
  ev += Delegate<void(int)>::Of<&Listener::Heard>(&a);
  ev += Delegate<void(int)>::Of<&Listener::Heard>(&a);
  ev += Delegate<void(int)>::Of<&Listener::Heard>(&b);
  ev.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a1", "b1"}));
  // A delegate made afresh for the same target and member removes one entry;
  // another member of the same target, or an absent one, removes nothing.
  ev -= Delegate<void(int)>::Of<&Listener::Heard>(&a);
  ev -= Delegate<void(int)>::Of<&Listener::Other>(&a);
  ev -= Delegate<void(int)>::Of<&Listener::Other>(&b);
  log.clear();
  ev.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
  // Changes made while raising take effect from the next raise.
  EventList<void(int)> self;
  int calls = 0;
  int tag = 0;
  auto adder = Delegate<void(int)>::Make(&tag, &tag, [&](int) {
    ++calls;
    self += Delegate<void(int)>::Make(&calls, &calls, [&](int) { ++calls; });
  });
  self += adder;
  self.Raise(0);
  EXPECT_EQ(calls, 1);
  self.Raise(0);
  EXPECT_EQ(calls, 3);
}

TEST(EventList, ADestroyedSubscriberIsSkippedAndDropped) {
  std::vector<std::string> log;
  EventList<void(int)> ev;
  auto gone = std::make_unique<Owned>(&log, "gone");
  auto lambda = std::make_unique<Owned>(&log, "lambda");
  Owned stays(&log, "stays");
  Listener record{&log, "record"};
  ev += Delegate<void(int)>::Of<&Owned::Heard>(gone.get());
  Owned* l = lambda.get();
  ev += Delegate<void(int)>::Make(l, &log, [l](int v) { l->Heard(v); });
  // A plain record subscribing for the object that owns it.
  ev += Delegate<void(int)>::Of<&Listener::Heard>(&record).Guard(gone.get());
  ev += Delegate<void(int)>::Of<&Owned::Heard>(&stays);
  ev.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"gone1", "lambda1", "record1", "stays1"}));
  EXPECT_EQ(ev.size(), 4u);
  gone.reset();
  lambda.reset();
  log.clear();
  ev.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"stays2"}));
  EXPECT_EQ(ev.size(), 1u);

  // A subscriber destroyed while the list is being raised is not called.
  EventList<void(int)> during;
  auto victim = std::make_unique<Owned>(&log, "victim");
  during += Delegate<void(int)>::Make(&log, &log, [&victim](int) { victim.reset(); });
  during += Delegate<void(int)>::Of<&Owned::Heard>(victim.get());
  log.clear();
  during.Raise(3);
  EXPECT_TRUE(log.empty());

  // A new subscriber at a destroyed one's address removes its own entry.
  EventList<void(int)> reuse;
  alignas(Owned) unsigned char place[sizeof(Owned)];
  auto* first = new (place) Owned(&log, "first");
  reuse += Delegate<void(int)>::Of<&Owned::Heard>(first);
  first->~Owned();
  auto* second = new (place) Owned(&log, "second");
  reuse += Delegate<void(int)>::Of<&Owned::Heard>(second);
  reuse -= Delegate<void(int)>::Of<&Owned::Heard>(second);
  EXPECT_TRUE(reuse.empty());
  log.clear();
  reuse.Raise(4);
  EXPECT_TRUE(log.empty());
  second->~Owned();
}

TEST(Random, SameSeedSameSequenceAndPointsInsideTheCircle) {
  Random r1(42), r2(42), r3(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    float a = r1.Value();
    EXPECT_EQ(a, r2.Value());
    differs = differs || a != r3.Value();
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 1.0f);
  }
  EXPECT_TRUE(differs);
  float sumX = 0;
  for (int i = 0; i < 2000; ++i) {
    Vec2 p = r1.InsideUnitCircle();
    EXPECT_LT(p.x * p.x + p.y * p.y, 1.0f);
    sumX += p.x;
  }
  EXPECT_NEAR(sumX / 2000, 0.0f, 0.05f);
  for (int i = 0; i < 100; ++i) {
    int v = r1.Range(3, 6);
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 6);
  }
}

TEST(Math, PositiveTurnAboutUpTurnsForwardTowardRight) {
  Vec3 f = math::AngleAxis(90.0f, math::kUp) * math::kForward;
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
  EXPECT_NEAR(f.z, 0.0f, 1e-5f);
  // A positive turn about right pitches forward down.
  Vec3 down = math::AngleAxis(90.0f, math::kRight) * math::kForward;
  EXPECT_NEAR(down.y, -1.0f, 1e-5f);
  Quat look = math::LookRotation(Vec3(-1, 0, 0));
  Vec3 lf = look * math::kForward, lu = look * math::kUp;
  EXPECT_NEAR(lf.x, -1.0f, 1e-5f);
  EXPECT_NEAR(lu.y, 1.0f, 1e-5f);
  Vec3 e = math::ToEuler(math::Euler(20.0f, 130.0f, 10.0f));
  EXPECT_NEAR(e.x, 20.0f, 1e-3f);
  EXPECT_NEAR(e.y, 130.0f, 1e-3f);
  EXPECT_NEAR(e.z, 10.0f, 1e-3f);
  EXPECT_FLOAT_EQ(math::Lerp(0.0f, 10.0f, 1.7f), 10.0f);
  EXPECT_NEAR(math::Angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90.0f, 1e-4f);
}
