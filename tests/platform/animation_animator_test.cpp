// The Animator at run time: parameters, transitions, clip events and root
// motion, stepped by the engine's frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/register.h"

using namespace engine;

namespace {

std::vector<std::string> g_heard;

// Receives the entry points the test clips call.
class Listener : public Component {
 public:
  void Start_() { g_heard.push_back("Start"); }
  void Mid() { g_heard.push_back("Mid"); }
  void End() { g_heard.push_back("End"); }
  void Tick() { g_heard.push_back("Tick"); }
  void Say(const std::string& a) { g_heard.push_back("Say:" + a); }
  static void Reflect(TypeBuilder<Listener>& b) {
    b.Message("Start", &Listener::Start_)
        .Message("Mid", &Listener::Mid)
        .Message("End", &Listener::End)
        .Message("Tick", &Listener::Tick)
        .Message("Say", &Listener::Say);
  }
};

// Takes root motion over, as a character controller does.
class Mover : public Component {
 public:
  bool HandlesAnimatorMove() const override { return true; }
  void OnAnimatorMove() override {
    ++calls;
    auto* a = GetComponent<Animator>();
    moved += a->deltaPosition();
    root = a->rootPosition();
  }
  int calls = 0;
  Vec3 moved{0.0f};
  Vec3 root{0.0f};
};

constexpr float kDt = 1.0f / 60.0f;

// Clips written in place: a still 0.5 s loop, the same moving at 8 m/s, a
// one-shot that moves (1, 0, 2) and turns right a quarter over the middle
// half of its second, and a shove 3 m straight back.
#define STILL R"({"length": 0.5, "loop": true})"
#define FAST R"({"length": 0.5, "loop": true, "root": {"times": [0, 1], "positions": [[0, 0, 0], [0, 0, 4]]}})"
#define MOVE                                                                                                 \
  R"({"length": 1, "loop": false, "root": {"times": [0, 0.25, 0.75, 1], "headings": [0, 0, 90, 90], )"       \
  R"("positions": [[0, 0, 0], [0, 0, 0], [1, 0, 2], [1, 0, 2]]}, "events": [{"time": 0, "call": "Start"}, )" \
  R"({"time": 0.5, "call": "Mid"}, {"time": 1, "call": "End"}, {"time": 0.5, "call": "Say", "argument": "left"}]})"

// Half a second turning right a third of the way round.
#define TURN R"({"length": 0.5, "loop": false, "root": {"times": [0, 1], "headings": [0, 120]}})"

const char* kController = R"({
  "parameters": [
    {"name": "Speed", "type": "float"},
    {"name": "Go", "type": "trigger"},
    {"name": "Hold", "type": "bool"},
    {"name": "Side", "type": "float", "default": 1},
    {"name": "Rate", "type": "float", "default": 1},
    {"name": "Push", "type": "trigger"},
    {"name": "Swing", "type": "trigger"}
  ],
  "layers": [{
    "default": "Idle",
    "states": [
      {"name": "Idle", "motion": {"clip": {"length": 1, "loop": true, "events": [{"time": 0.5, "call": "Tick"}]}}},
      {"name": "Run", "speedParameter": "Rate",
       "motion": {"blend": "Speed", "by": "forward", "scale": 4, "children": [{"clip": )" STILL R"(}, {"clip": )" FAST
                          R"(}]}},
      {"name": "Move", "motion": {"blend": "Side", "sampleOnEnter": true, "children": [
        {"threshold": -1, "motion": {"clip": )" MOVE R"(, "mirror": true}},
        {"threshold": 1, "motion": {"clip": )" MOVE R"(}}]}},
      {"name": "Swing", "motion": {"blend": "Rate", "by": "turn", "scale": 60, "sampleOnEnter": true, "children": [
        {"clip": )" TURN R"(, "mirror": true}, {"clip": )" TURN R"(}]}},
      {"machine": "Down", "default": "Fall", "states": [
        {"name": "Fall", "motion": {"clip": {"length": 0.5, "loop": false}}},
        {"name": "Lie", "motion": {"clip": {"length": 1, "loop": true}}}]}
    ],
    "transitions": [
      {"from": "any", "to": "Down", "conditions": ["Hold"], "notFrom": ["Down"], "duration": 0.1},
      {"from": "Down.Fall", "to": "Down.Lie", "exitTime": 1},
      {"from": "Down.Lie", "to": "Idle", "conditions": ["!Hold"], "duration": 0.2},
      {"from": "Idle", "to": "Move", "conditions": ["Go"]},
      {"from": "Idle", "to": "Swing", "conditions": ["Swing"]},
      {"from": "Swing", "to": "Idle", "exitTime": 1},
      {"from": "Move", "to": "Idle", "exitTime": 1, "duration": 0.25},
      {"from": "Idle", "to": "Run", "conditions": ["Speed > 0.5"], "duration": 0.1},
      {"from": "Run", "to": "Idle", "conditions": ["Speed < 0.1"], "duration": 0.1}
    ]
  }, {
    "name": "Upper", "default": "Empty",
    "states": [
      {"name": "Empty"},
      {"name": "Shove", "motion": {"clip": {"length": 1, "loop": false,
        "root": {"times": [0, 1], "positions": [[0, 0, 0], [0, 0, -3]]}}}}
    ],
    "transitions": [
      {"from": "Empty", "to": "Shove", "conditions": ["Push"]},
      {"from": "Shove", "to": "Empty", "exitTime": 1}
    ]
  }]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool once = [] {
      RegisterPlatformTypes();
      TypeRegistry::Get().RegisterComponent<Listener>("TestAnimListener");
      TypeRegistry::Get().RegisterComponent<Mover>("TestAnimMover");
      return true;
    }();
    (void)once;
    g_heard.clear();
    InstallAnimation(engine);
    scene = &engine.NewScene();
    controller = AnimatorController::FromJson(Json::parse(kController), "test.controller.json");
  }
  Animator* MakeAnimator(bool withMover = false, const std::string& name = "Body") {
    GameObject* g = scene->CreateGameObject(name);
    g->AddComponent<Listener>();
    if (withMover) mover = g->AddComponent<Mover>();
    auto* a = g->AddComponent<Animator>();
    a->SetController(controller);
    return a;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  std::string Current(Animator* a, int layer = 0) {
    return std::string(a->GetCurrentAnimatorStateInfo(layer).fullPath);
  }

  Engine engine;
  Scene* scene = nullptr;
  std::shared_ptr<AnimatorController> controller;
  Mover* mover = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, ATriggerStaysArmedUntilATransitionConsumesItOrItIsReset) {
  Animator* a = MakeAnimator();
  a->SetBool("Hold", true);  // in Down, where nothing tests "Go"
  Frames(40);
  ASSERT_EQ(Current(a), "Down.Lie");
  a->SetTrigger("Go");
  a->ResetTrigger("Go");
  EXPECT_FALSE(a->GetTrigger("Go"));
  a->SetTrigger("Go");
  Frames(30);
  EXPECT_TRUE(a->GetTrigger("Go")) << "no transition of Down tests it";
  a->SetBool("Hold", false);
  Frames(15);  // the blend back to Idle ends, then Go fires on both layers
  EXPECT_FALSE(a->GetTrigger("Go"));
  EXPECT_EQ(Current(a), "Move");
}

TEST_F(AnimatorTest, DampedWritesApproachWithoutOvershootAndHoldWithHugeDampTime) {
  Animator* a = MakeAnimator();
  int id = Animator::StringToHash("Speed");
  EXPECT_EQ(id, Animator::StringToHash(std::string("Sp") + "eed"));
  a->SetFloat(id, 1.0f, 0.0f, kDt);
  EXPECT_FLOAT_EQ(a->GetFloat(id), 1.0f) << "damp time 0 sets at once";
  a->SetFloat(id, 0.0f);
  float last = 0.0f;
  for (int i = 0; i < 30; ++i) {
    a->SetFloat(id, 1.0f, 0.1f, kDt);
    float v = a->GetFloat(id);
    EXPECT_GE(v, last);
    EXPECT_LE(v, 1.0f);
    last = v;
  }
  EXPECT_GT(last, 0.95f) << "0.5 s is five damp times";
  a->SetFloat(id, 0.25f, 0.1f, 0.0f);
  EXPECT_FLOAT_EQ(a->GetFloat(id), last) << "no time, no change";
  for (int i = 0; i < 60; ++i) a->SetFloat(id, -5.0f, 1000000.0f, kDt);
  EXPECT_NEAR(a->GetFloat(id), last, 1e-3f);
  // Unknown names and wrong kinds are ignored.
  a->SetFloat("Nope", 3.0f);
  a->SetBool("Speed", true);
  a->SetTrigger("Hold");
  EXPECT_FLOAT_EQ(a->GetFloat("Nope"), 0.0f);
  EXPECT_NEAR(a->GetFloat(id), last, 1e-3f);
  EXPECT_FALSE(a->GetBool("Hold"));
  EXPECT_FLOAT_EQ(a->GetFloat("Side"), 1.0f) << "defaults come from the asset";
}

TEST_F(AnimatorTest, TransitionsBlendAndReportCurrentAndNextStates) {
  Animator* a = MakeAnimator();
  a->SetFloat("Speed", 1.0f);
  Frames(1);
  ASSERT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Run"));
  Frames(6);  // 0.1 s blend
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_EQ(Current(a), "Run");
  EXPECT_FALSE(a->GetNextAnimatorStateInfo(0).valid());
  // A machine is entered at its default state; names match short or full.
  a->SetBool("Hold", true);
  Frames(2);
  AnimatorStateInfo next = a->GetNextAnimatorStateInfo(0);
  EXPECT_TRUE(next.IsName("Fall"));
  EXPECT_TRUE(next.IsName("Down.Fall"));
  EXPECT_FALSE(next.IsName("Down"));
  Frames(60);
  EXPECT_EQ(Current(a), "Down.Lie") << "held by the bool, the any-state transition does not re-enter";
  AnimatorStateInfo lie = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(lie.loop);
  EXPECT_FLOAT_EQ(lie.length, 1.0f);
  EXPECT_GT(lie.normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, LoopingStatesRaiseTheirEventsOnceEveryCycleAtTheirTime) {
  Animator* a = MakeAnimator();
  // The normalized time of the frame each Tick (at 0.5 of a 1 s loop) went out in.
  std::vector<float> at;
  for (int i = 0; i < 60 * 3 + 1; ++i) {
    std::size_t before = g_heard.size();
    Frames(1);
    if (g_heard.size() > before) at.push_back(a->GetCurrentAnimatorStateInfo(0).normalizedTime);
  }
  ASSERT_EQ(at.size(), 3u);
  for (std::size_t k = 0; k < at.size(); ++k) {
    EXPECT_GE(at[k], static_cast<float>(k) + 0.5f) << "not before its time";
    EXPECT_LT(at[k], static_cast<float>(k) + 0.5f + kDt + 1e-4f) << "in the frame that crosses it";
  }
  EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f) << "normalized time keeps growing";
}

TEST_F(AnimatorTest, AOneShotRaisesEachEventOnceInOrderAlsoDuringItsBlendOut) {
  MakeAnimator()->SetTrigger("Go");
  Frames(120);
  // Start at 0 on entry, Mid and Say at 0.5 in file order, End at 1, before
  // the exit time lets the state go.
  std::vector<std::string> moves;
  for (const auto& h : g_heard)
    if (h != "Tick") moves.push_back(h);
  EXPECT_EQ(moves, (std::vector<std::string>{"Start", "Mid", "Say:left", "End"}));
}

TEST_F(AnimatorTest, ABlendOfClipsMovesTheObjectAtTheSpeedItsParameterAsksWhenNoComponentTakesRootMotionOver) {
  Animator* a = MakeAnimator();
  a->SetFloat("Speed", 1.5f);
  Frames(60);
  Vec3 p = a->gameObject()->transform().position();
  // 6 m/s once Run is reached (after a 0.1 s blend from Idle).
  EXPECT_NEAR(p.z, 6.0f, 0.4f);
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  EXPECT_NEAR(a->velocity().z, 6.0f, 1e-3f);
  // Playback speed scales the motion.
  a->setSpeed(2.0f);
  Frames(30);
  EXPECT_NEAR(a->gameObject()->transform().position().z - p.z, 6.0f, 0.01f);
  a->setSpeed(1.0f);
  a->SetFloat("Rate", 0.5f);  // the state's speed parameter
  p = a->gameObject()->transform().position();
  Frames(60);
  EXPECT_NEAR(a->gameObject()->transform().position().z - p.z, 3.0f, 0.01f);
}

TEST_F(AnimatorTest, AComponentThatTakesRootMotionOverGetsItAndTheAnimatorLeavesTheBody) {
  Animator* a = MakeAnimator(true);
  a->gameObject()->transform().setPosition({1.0f, 0.0f, 0.0f});
  a->gameObject()->transform().setRotation(math::AngleAxis(90.0f, math::kUp));  // facing +x
  a->SetFloat("Speed", 1.0f);
  Frames(60);
  EXPECT_EQ(mover->calls, 60);
  EXPECT_FLOAT_EQ(a->gameObject()->transform().position().x, 1.0f);
  EXPECT_NEAR(mover->moved.x, 3.8f, 0.3f) << "world space, along the facing";
  EXPECT_NEAR(mover->moved.z, 0.0f, 1e-3f);
  EXPECT_NEAR(mover->root.x, 1.0f + a->deltaPosition().x, 1e-5f);
  // Root motion off: still handed over.
  a->setApplyRootMotion(false);
  Frames(10);
  EXPECT_EQ(mover->calls, 70);
  // A disabled taker gets nothing, and still keeps the animator off the body.
  a->setApplyRootMotion(true);
  mover->setEnabled(false);
  Frames(10);
  EXPECT_EQ(mover->calls, 70);
  EXPECT_FLOAT_EQ(a->gameObject()->transform().position().x, 1.0f);
}

TEST_F(AnimatorTest, RootMotionReachesATakerBehindManyComponentsAndNotOneAddedDuringTheStep) {
  // The components are looked at as they were when the step began, however
  // many there are.
  for (int others : {0, 40}) {
    SCOPED_TRACE(others);
    GameObject* g = scene->CreateGameObject("Crowded" + std::to_string(others));
    for (int i = 0; i < others; ++i) g->AddComponent<Listener>();
    auto* taker = g->AddComponent<Mover>();
    auto* a = g->AddComponent<Animator>();
    a->SetController(controller);
    a->SetFloat("Speed", 1.0f);
    Frames(3);
    EXPECT_EQ(taker->calls, 3);
    Mover* late = nullptr;
    struct Adder : Mover {
      Mover** made = nullptr;
      void OnAnimatorMove() override {
        Mover::OnAnimatorMove();
        if (!*made) *made = gameObject()->AddComponent<Mover>();
      }
    };
    auto* adder = g->AddComponent<Adder>();
    adder->made = &late;
    Frames(1);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->calls, 0);
    Frames(1);
    EXPECT_EQ(late->calls, 1);
    EXPECT_EQ(taker->calls, 5);
    adder->setEnabled(false);  // `late` ends with this pass; the object plays on
  }
}

TEST_F(AnimatorTest, RootMotionOverAClipFollowsItsCurveAndAMirroredClipMirrorsIt) {
  for (float side : {1.0f, -1.0f}) {
    Animator* a = MakeAnimator(false, side > 0 ? "Right" : "Left");
    a->SetFloat("Side", side);
    a->SetTrigger("Go");
    const AnimationClip& clip = *controller->layers()[0].states[2].motion.leaves[0].clip;
    Transform& t = a->gameObject()->transform();
    for (int frame = 1; frame <= 60; ++frame) {
      Frames(1);
      if (frame == 2) a->SetFloat("Side", -side);  // taken as the state was entered
      // The body stands where the curve puts it at the state's time.
      float n = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
      Vec3 want = clip.RootPosition(n);
      want.x *= side;
      ASSERT_NEAR(t.position().x, want.x, 1e-4f) << "frame " << frame;
      ASSERT_NEAR(t.position().z, want.z, 1e-4f) << "frame " << frame;
      float yaw = std::remainder(math::ToEuler(t.rotation()).y - side * clip.RootHeading(n), 360.0f);
      ASSERT_NEAR(yaw, 0.0f, 1e-2f) << "frame " << frame;
    }
    EXPECT_NEAR(t.position().x, side, 1e-4f);
    EXPECT_NEAR(t.position().z, 2.0f, 1e-4f);
  }
}

TEST_F(AnimatorTest, ALoopsRootMotionCarriesOnFromWhereEachPlayEnded) {
  // A loop moving 1 m forward while turning right a quarter each play: four
  // plays bring the body round a closed square-ish path back to its start.
  auto c = AnimatorController::FromJson(Json::parse(R"({"layers": [{"states": [{"name": "Circle", "motion": {"clip":
      {"length": 0.5, "loop": true, "root": {"times": [0, 1], "positions": [[0, 0, 0], [0, 0, 1]], "headings": [0, 90]}}}}]}]})"),
                                        "circle.json");
  GameObject* g = scene->CreateGameObject("Circler");
  auto* a = g->AddComponent<Animator>();
  a->SetController(c);
  const AnimationClip& clip = *c->layers()[0].states[0].motion.leaves[0].clip;
  EXPECT_NEAR(clip.Measure(ClipMeasure::TurnRate), 180.0f, 1e-3f);
  EXPECT_NEAR(clip.Measure(ClipMeasure::Turn), 90.0f, 1e-3f);
  RootDelta two = clip.RootMotion(0.25, 2.25);
  EXPECT_NEAR(two.yaw, 180.0f, 1e-3f);
  Frames(120);  // two seconds: four plays
  EXPECT_NEAR(g->transform().position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(g->transform().position().z, 0.0f, 1e-3f);
  Frames(15);  // a quarter second more: half a play, along the curve of the fifth
  RootDelta half = clip.RootMotion(0.0, 0.5);
  EXPECT_NEAR(g->transform().position().z, half.position.z, 1e-3f);
  EXPECT_NEAR(g->transform().position().x, half.position.x, 1e-3f);
}

TEST_F(AnimatorTest, ATurnBlendedByAParameterTakesItsValueAsTheStateIsEntered) {
  struct Case {
    float rate, turned;
  } cases[] = {{1.5f, 90.0f}, {-0.5f, -30.0f}, {3.0f, 120.0f}};
  for (const Case& c : cases) {
    Animator* a = MakeAnimator(false, "Swing" + std::to_string(c.rate));
    a->SetFloat("Rate", c.rate);
    a->SetTrigger("Swing");
    Frames(2);
    a->SetFloat("Rate", 0.0f);  // later changes do not count
    Frames(40);
    float yaw = math::ToEuler(a->gameObject()->transform().rotation()).y;
    EXPECT_NEAR(std::remainder(yaw - c.turned, 360.0f), 0.0f, 0.01f) << "rate " << c.rate;
  }
}

TEST_F(AnimatorTest, AnUpperLayerStateWithMotionTakesTheRootOverByItsWeight) {
  Animator* a = MakeAnimator();
  a->SetTrigger("Go");    // base: Move, which turns and goes forward
  a->SetTrigger("Push");  // upper: Shove, 3 m straight back over its clip
  Frames(70);
  EXPECT_NEAR(a->gameObject()->transform().position().z, -3.0f, 0.05f);
  EXPECT_NEAR(math::ToEuler(a->gameObject()->transform().rotation()).y, 0.0f, 0.01f);
}

TEST_F(AnimatorTest, NothingRunsWhileTheTimeScaleIsZero) {
  Animator* a = MakeAnimator(true);
  a->SetFloat("Speed", 1.0f);
  Frames(20);
  float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
  int calls = mover->calls;
  engine.timeState().timeScale = 0.0f;
  a->SetTrigger("Go");
  Frames(120);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
  EXPECT_EQ(mover->calls, calls);
  EXPECT_TRUE(g_heard.empty());
  EXPECT_TRUE(a->GetTrigger("Go"));
}

TEST_F(AnimatorTest, TheQuickStateQuestionsAnswerAsTheStateInfoDoes) {
  // What the players ask many times a frame: the names (short or full), the
  // state's place, and a playback id that is new for each controller played.
  Animator* a = MakeAnimator();
  const int idle = a->CurrentStateIndex(0);
  EXPECT_TRUE(a->CurrentStateIsAny(0, {"Run", "Idle"}));
  EXPECT_FALSE(a->CurrentStateIsAny(0, {"Run", "", "Down"}));
  ASSERT_TRUE(a->Play("Down.Lie"));
  EXPECT_NE(a->CurrentStateIndex(0), idle);
  for (std::string_view name : {"Lie", "Down.Lie", "Down", "Idle", ""})
    EXPECT_EQ(a->CurrentStateIsAny(0, {name}), a->GetCurrentAnimatorStateInfo(0).IsName(name)) << name;
  EXPECT_FALSE(a->CurrentStateIsAny(7, {"Lie"}));
  EXPECT_EQ(a->CurrentStateIndex(7), -1);
  const std::uint64_t id = a->playbackId();
  a->SetController(controller);
  EXPECT_NE(a->playbackId(), id);
  EXPECT_EQ(a->CurrentStateIndex(0), idle);
  EXPECT_NE(MakeAnimator()->playbackId(), a->playbackId());
}

TEST_F(AnimatorTest, WithoutAControllerOrForAnUnknownLayerEveryQueryAnswersHarmlessly) {
  GameObject* g = scene->CreateGameObject("Bare");
  auto* a = g->AddComponent<Animator>();
  a->SetFloat("Speed", 1.0f, 0.1f, kDt);
  a->SetTrigger("Go");
  Frames(5);
  EXPECT_EQ(a->layerCount(), 0);
  EXPECT_FALSE(a->GetBool("Go"));
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsName(""));
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).valid());
  EXPECT_FALSE(a->Play("Idle"));
  Animator* b = MakeAnimator();
  EXPECT_EQ(b->layerCount(), 2);
  SkeletonPose pose;
  EXPECT_FALSE(b->EvaluatePose(pose)) << "no skeleton, no pose";
  EXPECT_FALSE(b->GetCurrentAnimatorStateInfo(7).valid());
  EXPECT_FALSE(b->GetCurrentAnimatorStateInfo(-1).IsName("Idle"));
  EXPECT_FALSE(b->IsInTransition(9));
  EXPECT_FLOAT_EQ(b->GetLayerWeight(9), 0.0f);
  EXPECT_TRUE(b->Play("Down.Lie"));
  EXPECT_EQ(Current(b), "Down.Lie");
}
