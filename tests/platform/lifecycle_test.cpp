// Hooks, execution order, activation, destruction and routines of the frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/assets/reflect.h"
#include "platform/core/engine.h"

using namespace engine;

namespace {

// Checks when and in which order the engine calls component hooks, spends frame time on fixed
// steps, destroys objects and resumes routines. Recorder components append "tag.Hook" to this one
// shared list, which tests clear just before the part they look at and then compare or count.
// Other small components keep counters or frame numbers of their own. The types must be in the
// registry before a test body runs, since their execution order and per-step hook flags are kept
// there.
std::vector<std::string> g_calls;

// Logs each hook it overrides. On an active object Awake and OnEnable run inside AddComponent,
// before the caller can set the tag, so those entries carry the default "r". On an inactive object
// the tag can be set first.
class Recorder : public Component {
 public:
  std::string tag = "r";
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
  void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
  void Update() override { g_calls.push_back(tag + ".Update"); }
  void FixedUpdate() override { g_calls.push_back(tag + ".FixedUpdate"); }
  void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
  void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

// Differs from Recorder only by the execution order it is registered with.
class Early : public Recorder {};
// Only a fixed step of its own; and one whose Update is overloaded.
class Stepper : public Component {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};
// With two overloads, &Overloaded::Update has no single type, so a hook check built on the
// member's address alone could not be resolved. The type must still count as having Update.
class Overloaded : public Component {
 public:
  void Update() override {}
  void Update(int) {}
};

struct Registered {
  Registered() {
    TypeRegistry::Get().RegisterComponent<Recorder>("TestRecorder");
    // Lower numbers run earlier, so -100 puts this type ahead of Recorder, which keeps the default
    // order.
    TypeRegistry::Get().RegisterComponent<Early>("TestEarly").executionOrder = -100;
    TypeRegistry::Get().RegisterComponent<Stepper>("TestStepper");
    TypeRegistry::Get().RegisterComponent<Overloaded>("TestOverloaded");
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A function-local static is built on the first SetUp only, so the shared registry receives
    // each type once however many tests run.
    static Registered once;
    // The list outlives the fixture, so entries of an earlier test would otherwise mix in.
    g_calls.clear();
  }
  Engine engine;
};

// T needs a tag member, as Recorder and Early have. The object is created without a parent.
template <class T>
T* Add(Scene& s, const std::string& name, const std::string& tag) {
  auto* c = s.CreateGameObject(name)->AddComponent<T>();
  c->tag = tag;
  return c;
}

}  // namespace

TEST_F(LifecycleTest, HooksRunInPhaseOrderAndExecutionOrderWins) {
  Scene& s = engine.NewScene();
  auto* a = Add<Recorder>(s, "A", "a");
  Add<Early>(s, "B", "b");
  g_calls.clear();  // runtime-added components woke at once
  (void)a;
  engine.Frame(0.02f);
  // Phase is the outer order and execution order the inner one: b was created second but goes
  // first within each phase, and both Starts come before the first FixedUpdate. A frame of 0.02 s
  // holds exactly one fixed step.
  std::vector<std::string> expect = {"b.Start",  "a.Start",  "b.FixedUpdate", "a.FixedUpdate",
                                     "b.Update", "a.Update", "b.LateUpdate",  "a.LateUpdate"};
  EXPECT_EQ(g_calls, expect);
}

TEST_F(LifecycleTest, EachTypeKnowsWhichPerStepHooksItHas) {
  struct Case {
    const char* type;
    bool fixedUpdate, update, lateUpdate;
  };
  const Case cases[] = {
      {"TestRecorder", true, true, true},
      {"TestEarly", true, true, true},  // inherited
      {"TestStepper", true, false, false},
      {"TestOverloaded", false, true, false},  // an overloaded name counts as its own
  };
  for (const Case& c : cases) {
    const ComponentType* t = TypeRegistry::Get().FindComponent(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_EQ(t->hasFixedUpdate, c.fixedUpdate) << c.type;
    EXPECT_EQ(t->hasUpdate, c.update) << c.type;
    EXPECT_EQ(t->hasLateUpdate, c.lateUpdate) << c.type;
  }
  Scene& s = engine.NewScene();
  auto* stepper = s.CreateGameObject("S")->AddComponent<Stepper>();
  engine.Frame(0.05f);
  // 0.05 s holds two fixed steps of 0.02 s, with 0.01 s left over.
  EXPECT_EQ(stepper->steps, 2);
}

TEST_F(LifecycleTest, ADisabledComponentStartsWhenFirstEnabledInExecutionOrder) {
  Scene& s = engine.NewScene();
  auto* late = Add<Recorder>(s, "A", "late");
  // Awake has already run at this point; only Start is held back until the component is enabled.
  late->setEnabled(false);
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "late.Start"), 0);
  // One waiting since two frames, one made now that runs earlier: both start
  // in this frame, by execution order, before their first updates.
  late->setEnabled(true);
  Add<Early>(s, "B", "early");
  g_calls.clear();
  engine.Frame(0.02f);
  ASSERT_GE(g_calls.size(), 3u);
  EXPECT_EQ(g_calls[0], "early.Start");
  EXPECT_EQ(g_calls[1], "late.Start");
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "late.Start"), 1);
  g_calls.clear();
  engine.Frame(0.02f);
  // Start runs once in a component's life, so a second enabled frame must not repeat it.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "late.Start"), 0);

  // Enabled alone after frames of waiting, and enabled while its object is
  // inactive: it starts in the frame it is enabled, or its object activated.
  auto* alone = Add<Recorder>(s, "C", "alone");
  alone->setEnabled(false);
  auto* hidden = Add<Recorder>(s, "D", "hidden");
  hidden->setEnabled(false);
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  // The component's own flag goes on while its object is off, and Start has to wait for both.
  hidden->gameObject()->SetActive(false);
  hidden->setEnabled(true);
  // Not cleared again below, so the counts add up over the next three frames, and the final 1 for
  // hidden also shows that it did not start twice.
  g_calls.clear();
  engine.Frame(0.02f);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "hidden.Start"), 0);
  alone->setEnabled(true);
  engine.Frame(0.02f);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "alone.Start"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "hidden.Start"), 0);
  hidden->gameObject()->SetActive(true);
  engine.Frame(0.02f);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "hidden.Start"), 1);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  Scene& s = engine.NewScene();
  Add<Recorder>(s, "A", "a");
  auto count = [] {
    int n = 0;
    for (auto& c : g_calls) n += c == "a.FixedUpdate";
    return n;
  };
  g_calls.clear();
  engine.Frame(0.05f);  // two steps, 0.01 carried
  EXPECT_EQ(count(), 2);
  g_calls.clear();
  engine.Frame(0.01f);  // the carry completes a third
  EXPECT_EQ(count(), 1);
  Time::setTimeScale(0.0f);
  g_calls.clear();
  // Half a second would be worth 25 steps of 0.02 s, but scaled by 0 it adds nothing.
  engine.Frame(0.5f);
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  // Update still runs while frozen.
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "a.Update"), g_calls.end());
}

TEST_F(LifecycleTest, EnableDisableCallHooksOnlyOnRealChanges) {
  Scene& s = engine.NewScene();
  auto* a = Add<Recorder>(s, "A", "a");
  g_calls.clear();
  a->setEnabled(false);
  a->setEnabled(false);
  a->setEnabled(true);
  a->setEnabled(true);
  // Four calls make two changes: the repeated false and the repeated true call no hook.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
  g_calls.clear();
  a->gameObject()->SetActive(false);
  a->setEnabled(false);  // inactive object: no hook
  // Only the flag changes here. It is true again when the object is activated, so that activation
  // gives the single OnEnable.
  a->setEnabled(true);
  a->gameObject()->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenActivated) {
  Scene& s = engine.NewScene();
  GameObject* parent = s.CreateGameObject("P");
  // Deactivated before the child exists, so the component added to the child cannot wake inside
  // AddComponent.
  parent->SetActive(false);
  GameObject* child = s.CreateGameObject("C", parent);
  child->AddComponent<Recorder>()->tag = "c";
  engine.Frame(0.02f);
  EXPECT_TRUE(g_calls.empty());
  // The search skips a component whose ancestor is inactive, even though its own object was never
  // switched off.
  EXPECT_TRUE(s.FindObjectsOfType<Recorder>().empty());
  parent->SetActive(true);
  // No frame runs in between: SetActive itself wakes the components below the parent.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  EXPECT_EQ(s.FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, DestructionHappensAtFrameEndAndClearsReferences) {
  Scene& s = engine.NewScene();
  auto* a = Add<Recorder>(s, "A", "a");
  // The Ref turns false once its component is destroyed, while the raw pointer a must not be used
  // after that frame.
  Ref<Recorder> ref(a);
  engine.Frame(0.02f);
  g_calls.clear();
  s.Destroy(a->gameObject());
  EXPECT_TRUE(ref);  // still there until the frame ends
  engine.Frame(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(g_calls.back(), "a.OnDestroy");
  EXPECT_EQ(s.Find("A"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentAndItsChildInOneFrameDestroysEachOnce) {
  Scene& s = engine.NewScene();
  auto* parent = Add<Recorder>(s, "P", "p");
  auto* child = s.CreateGameObject("C", parent->gameObject())->AddComponent<Recorder>();
  child->tag = "c";
  engine.Frame(0.02f);
  g_calls.clear();
  s.Destroy(parent->gameObject());  // takes the child with it
  s.Destroy(child->gameObject());
  // The component is already due to go with its object and is named twice more. All four calls
  // come before the frame ends, while the pointers are still valid.
  s.Destroy(child);
  s.Destroy(child);
  engine.Frame(0.02f);
  int destroyed = 0;
  for (const auto& c : g_calls) destroyed += c == "p.OnDestroy" || c == "c.OnDestroy";
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(s.Find("P"), nullptr);
}

namespace {
class Waiter : public Component {
 public:
  std::vector<long> frames;
  bool ready = false;
  // Looks at ready once a frame, then waits one second of scaled time, noting the frame in which
  // each wait ended.
  Routine WaitReady() {
    while (!ready) co_await NextFrame{};
    frames.push_back(Time::frameCount());
    co_await WaitSeconds{1.0f};
    frames.push_back(Time::frameCount());
  }
};
}  // namespace

TEST_F(LifecycleTest, RoutinesWaitFramesAndScaledSeconds) {
  Scene& s = engine.NewScene();
  auto* w = s.CreateGameObject("W")->AddComponent<Waiter>();
  w->StartRoutine(w->WaitReady());
  engine.Frame(0.1f);
  engine.Frame(0.1f);
  EXPECT_TRUE(w->frames.empty());
  w->ready = true;
  engine.Frame(0.1f);  // frame 3
  ASSERT_EQ(w->frames.size(), 1u);
  EXPECT_EQ(w->frames[0], 3);
  Time::setTimeScale(0.0f);
  // Two seconds of real frame time, twice the wait, yet none of it counts at scale 0.
  for (int i = 0; i < 20; ++i) engine.Frame(0.1f);
  EXPECT_EQ(w->frames.size(), 1u);  // frozen time never reaches the second
  Time::setTimeScale(1.0f);
  // Eleven frames make 1.1 s, so the result does not hang on how ten additions of 0.1f round.
  for (int i = 0; i < 11; ++i) engine.Frame(0.1f);
  EXPECT_EQ(w->frames.size(), 2u);
}

TEST_F(LifecycleTest, RoutinesStopWhenTheObjectIsDeactivated) {
  Scene& s = engine.NewScene();
  auto* w = s.CreateGameObject("W")->AddComponent<Waiter>();
  w->StartRoutine(w->WaitReady());
  w->gameObject()->SetActive(false);
  // Set while the object is inactive: a routine that was merely paused would see it after
  // reactivation and record a frame, so the empty list means it was ended.
  w->ready = true;
  engine.Frame(0.1f);
  w->gameObject()->SetActive(true);
  engine.Frame(0.1f);
  EXPECT_TRUE(w->frames.empty());
}

namespace {
// Freezes time from inside its own step, so a frame with several steps due has to notice the new
// scale between them.
class Freezer : public Component {
 public:
  int steps = 0;
  void FixedUpdate() override {
    ++steps;
    Time::setTimeScale(0.0f);  // as a goal does from inside a step
  }
};
}  // namespace

TEST_F(LifecycleTest, AStepThatFreezesTimeEndsTheFramesFixedSteps) {
  Scene& s = engine.NewScene();
  auto* f = s.CreateGameObject("F")->AddComponent<Freezer>();
  engine.Frame(0.1f);  // five steps' worth of time
  // The first step sets the scale to 0, and the other four that 0.1 s would pay for must not run.
  EXPECT_EQ(f->steps, 1);
  // The step left the scale at 0, at which the next frame would have no fixed step.
  Time::setTimeScale(1.0f);
  engine.Frame(0.02f);
  EXPECT_EQ(f->steps, 2) << "the frozen frame's leftover time was dropped";
  Time::setTimeScale(1.0f);
}
