// The skill record: cooldown timing and its one-shot event, value steps and
// their clamps, the smoothed display, argument refusals, clones and file values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_components.h"
#include "skills/ability.h"
#include "skills/skill_var.h"

using namespace football;
using engine::Time;

namespace {

// Time::State() is shared by the whole process, so it goes back to a default TimeState on both
// sides of a test: a clock left at 22 s by one test must not decide the cooldown of the next.
class SkillVarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No engine runs here: the records read the free-standing time we set.
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    Time::State() = engine::TimeState{};
  }
  void TearDown() override { Time::State() = engine::TimeState{}; }

  // Nothing advances the clock by itself. The time and the frame length are set separately and
  // need not agree, which lets a trigger step use a frame length of 0.
  static void At(double time, float dt) {
    Time::State().time = time;
    Time::State().deltaTime = dt;
  }
};

TEST_F(SkillVarTest, CooldownEndsStrictlyAfterItsTimeAndTellsOnce) {
  SkillVar s;  // defaults: mode nothing, cooldown 1 s
  engine::Image mask;
  // Neither empty nor full, so the comparison with FillAmountCooldown() further down can hold only
  // if the record itself writes the image.
  mask.fillAmount = 0.3f;
  s.imageCooldownFillAmout = &mask;
  int told = 0;
  int token = 0;
  s.OnCooldown += SkillVar::EventCallback::Make(&token, &token, [&told] { ++told; });

  enum Op { update, trigger };
  // The rows run in order on one record, each starting from the state the row above left, so they
  // can't be reordered. `told` is the running total of events, and `nextReady` keeps its old value
  // after the cooldown ends, until the next trigger.
  struct Step {
    const char* what;
    Op op;
    double time;
    float dt;
    bool ready;
    int told;
    float timeLeft;
    float nextReady;
    bool maskOn;
  } steps[] = {
      {"a fresh record is ready and owes nothing", update, 0.5, 0.5f, true, 0, 0.0f, 0.0f, false},
      {"trigger at 10", trigger, 10.0, 0.0f, false, 0, 1.0f, 11.0f, true},
      {"a second trigger while cooling changes nothing", trigger, 10.5, 0.0f, false, 0, 1.0f, 11.0f, true},
      {"half way", update, 10.5, 0.5f, false, 0, 0.5f, 11.0f, true},
      {"at 11.0 exactly it still cools", update, 11.0, 0.5f, false, 0, 0.0f, 11.0f, true},
      {"just after 11 it is ready and tells once", update, 11.001, 0.001f, true, 1, 0.0f, 11.0f, false},
      {"later frames tell nothing more", update, 11.5, 0.5f, true, 1, 0.0f, 11.0f, false},
      {"a new cooldown", trigger, 20.0, 0.0f, false, 1, 1.0f, 21.0f, true},
      {"tells again, once", update, 21.5, 0.5f, true, 2, 0.0f, 21.0f, false},
      {"and only once", update, 22.0, 0.5f, true, 2, 0.0f, 21.0f, false},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.what);
    At(st.time, st.dt);
    if (st.op == trigger) {
      s.TriggerCooldown();
    } else {
      s.Update();
    }
    EXPECT_EQ(s.IsReady(), st.ready);
    EXPECT_EQ(told, st.told);
    EXPECT_FLOAT_EQ(s.coolDownTimeLeft, st.timeLeft);
    EXPECT_FLOAT_EQ(s.nextReadyTime, st.nextReady);
    EXPECT_EQ(mask.enabled(), st.maskOn);
    // A trigger leaves the fraction at 1 even when it is ignored: at 10.5 the time left still
    // reads 1 s, because only Update() brings it up to date. The following update at the same time
    // gives 0.5 s of 1 s, and the image must then show that same 0.5.
    if (st.op == trigger) {
      EXPECT_FLOAT_EQ(s.FillAmountCooldown(), 1.0f);
    } else if (!st.ready) {
      EXPECT_FLOAT_EQ(mask.fillAmount, s.FillAmountCooldown());
    }
  }
}

TEST_F(SkillVarTest, ValueStepsClampAndTheDisplayFollowsWithAClampedFactor) {
  // `value` and `shown` are what one Update() leaves. The rate is the maximum over the duration,
  // and the display moves from 0 toward the new value by damp x dt, held in 0..1. Regen while
  // cooling: 20 + 100 / 10 x 0.5 = 25, shown 25 x 0.5 = 12.5. Drain while cooling: 50 - 100 / 5 x
  // 0.5 = 40, shown 20.
  struct Case {
    const char* what;
    SkillVarMode mode;
    float start;
    float regen;
    float subtract;
    float damp;
    float dt;
    bool cooling;  // the value runs whatever the cooldown does
    float value;
    float shown;
  } cases[] = {
      {"regen stops at the maximum", SkillVarMode::autoRegen, 95, 10, 5, 3.5f, 1.0f, false, 100, 100},
      {"drain stops at 0", SkillVarMode::autoSubtract, 10, 10, 5, 3.5f, 1.0f, false, 0, 0},
      {"regen while cooling", SkillVarMode::autoRegen, 20, 10, 5, 1.0f, 0.5f, true, 25, 12.5f},
      {"drain while cooling", SkillVarMode::autoSubtract, 50, 10, 5, 1.0f, 0.5f, true, 40, 20},
      {"nothing keeps the value", SkillVarMode::nothing, 40, 10, 5, 1.0f, 0.5f, false, 40, 20},
      {"damp 3.5 x dt 0.5 is clamped to 1", SkillVarMode::nothing, 40, 10, 5, 3.5f, 0.5f, false, 40, 40},
      {"a negative factor is clamped to 0", SkillVarMode::nothing, 40, 10, 5, -2.0f, 0.5f, false, 40, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new record for each row, because the display carries over from update to update and the
    // expected figures count from 0.
    SkillVar s;
    engine::Image gauge;
    s.imageValueFillAmount = &gauge;
    s.mode = c.mode;
    // Setting the value does not move the display with it: with a start of 40 and a factor of 0.5
    // the display reaches 20, not 40.
    s.SetCurrentValue(c.start);
    s.regenDuration = c.regen;
    s.subtractDuration = c.subtract;
    s.dampTime = c.damp;
    At(5.0, c.dt);
    // Must follow At(), since the end of the cooldown is counted from the current time: 5 + 1 = 6,
    // so the update at 5 still finds the record cooling.
    if (c.cooling) s.TriggerCooldown();
    s.Update();
    EXPECT_FLOAT_EQ(s.CurrentValue(), c.value);
    EXPECT_FLOAT_EQ(s.ElapsedValue(), c.shown);
    EXPECT_FLOAT_EQ(gauge.fillAmount, c.shown / 100.0f);
    EXPECT_FLOAT_EQ(s.FillAmounValue(), c.shown / 100.0f);
    // Exact comparison is fine here, as the clamped rows land on the limits themselves.
    EXPECT_EQ(s.IsMax(), c.value == 100.0f);
    EXPECT_EQ(s.IsMin(), c.value == 0.0f);
    EXPECT_EQ(s.IsReady(), !c.cooling);
  }
  SkillVar s;
  At(1.0, 0.5f);
  EXPECT_FLOAT_EQ(s.ValuePerRegenDuration(), 5.0f);  // 100 / 10 s, half a second
}

// Setting and stepping treat the limits differently: setting 150 is refused and leaves 50, while
// adding 30 to 90 is accepted and cut to 100.
TEST_F(SkillVarTest, OperationsIgnoreArgumentsOutOfRange) {
  enum Op { setCurrent, setMax, add, sub };
  struct Case {
    const char* what;
    Op op;
    float arg;
    float start;
    float value;
    float max;
  } cases[] = {
      {"a value above the maximum is ignored, not clamped", setCurrent, 150, 50, 50, 100},
      {"a negative value is ignored", setCurrent, -1, 50, 50, 100},
      {"the maximum itself is taken", setCurrent, 100, 50, 100, 100},
      {"0 is taken", setCurrent, 0, 50, 0, 100},
      {"adding 0 does nothing", add, 0, 90, 90, 100},
      {"adding a negative does nothing", add, -5, 90, 90, 100},
      {"adding stops at the maximum", add, 30, 90, 100, 100},
      {"subtracting stops at 0", sub, 30, 10, 0, 100},
      {"a smaller maximum lowers the value", setMax, 50, 80, 50, 50},
      {"a negative maximum is ignored", setMax, -1, 80, 80, 100},
      {"a larger maximum keeps the value", setMax, 120, 80, 80, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SkillVar s;
    // Each start lies within 0..100, the default range, so this call is never itself refused.
    s.SetCurrentValue(c.start);
    switch (c.op) {
      case setCurrent: s.SetCurrentValue(c.arg); break;
      case setMax: s.SetMaxValue(c.arg); break;
      case add: s.AddCurrentValue(c.arg); break;
      case sub: s.SubCurrentValue(c.arg); break;
    }
    EXPECT_FLOAT_EQ(s.CurrentValue(), c.value);
    EXPECT_FLOAT_EQ(s.MaxValue(), c.max);
  }
}

// The limit is the fraction times the maximum: 0.25 x 100 = 25, so 24.9 is critical and 25 is not.
// With a fraction of 0 even an empty record is not critical, as 0 is not below 0.
TEST_F(SkillVarTest, CriticalIsStrictlyBelowTheFraction) {
  struct Case {
    float critical;
    float value;
    bool critical_;
  } cases[] = {{0.25f, 24.9f, true}, {0.25f, 25.0f, false}, {0.25f, 0.0f, true}, {0.0f, 0.0f, false}};
  for (const auto& c : cases) {
    SkillVar s;
    s.CriticalValue = c.critical;
    s.SetCurrentValue(c.value);
    EXPECT_EQ(s.IsCritical(), c.critical_) << "critical " << c.critical << ", value " << c.value;
  }
}

TEST_F(SkillVarTest, AClonesCooldownLeavesTheTemplateReadyAndSubscriptionsPartAfterCloning) {
  auto ability = std::make_shared<ActionAbility>();
  engine::Image gauge;
  ability->skill.imageValueFillAmount = &gauge;
  std::vector<std::string> heard;
  int a = 0, b = 0, c = 0;
  // `who` only tells the subscriptions apart by address; the integers behind it hold nothing of
  // interest. `name` is kept as a bare pointer, which is enough for string literals.
  auto listener = [&heard](void* who, const char* name) {
    return SkillVar::EventCallback::Make(who, who, [&heard, name] { heard.push_back(name); });
  };
  ability->skill.OnCooldown += listener(&a, "before cloning");

  SkillVar clone;
  // Copies the template's record into the clone, with the listeners subscribed so far, and points
  // both records at the ability. The listener above must therefore be added before this call, and
  // the two below after it.
  ability->Initialzie(clone);
  EXPECT_EQ(ability->skill.ability.get(), ability.get());
  EXPECT_EQ(clone.ability.get(), ability.get());
  // The image is shared, not duplicated: template and clone refer to the same gauge.
  EXPECT_EQ(clone.imageValueFillAmount.get(), &gauge);

  clone.OnCooldown += listener(&b, "on the clone");
  ability->skill.OnCooldown += listener(&c, "on the template");

  At(1.0, 0.1f);
  clone.TriggerCooldown();
  EXPECT_FALSE(clone.IsReady());
  EXPECT_TRUE(ability->skill.IsReady());
  // The default 1 s cooldown started at 1.0 ends at 2.0, so this time is well past it and one
  // update is enough to raise the event.
  At(2.5, 0.1f);
  clone.Update();
  // The copied listener comes first, then the clone's own. "on the template" must be missing, as
  // it was added after the copy.
  EXPECT_EQ(heard, (std::vector<std::string>{"before cloning", "on the clone"}));
}

TEST_F(SkillVarTest, FilesSetTheEditorFieldsAndRefuseValuesThatBreakTheRates) {
  {
    SkillVar s;
    engine::LoadContext ctx("skill.json", nullptr, nullptr);
    engine::ReadValue(s, engine::Json::parse(R"({"maxValue": 80, "currentValue": 60, "CriticalValue": 0.25,
        "coolDownDuration": 2, "regenDuration": 8, "subtractDuration": 4, "dampTime": 5, "mode": "autoRegen"})"),
                      ctx);
    // Work put off during reading has to run before the errors are looked at, or a complaint
    // raised there would be missed.
    ctx.RunDeferred();
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    EXPECT_FLOAT_EQ(s.MaxValue(), 80);
    EXPECT_FLOAT_EQ(s.CurrentValue(), 60);
    EXPECT_EQ(s.mode, SkillVarMode::autoRegen);
    // The file above mentions neither flag: a loaded record starts out ready, and the last row
    // below shows that a file may not set isReady at all.
    EXPECT_TRUE(s.IsReady());
    EXPECT_TRUE(s.isEvCooldown);
  }
  // `error` is a part of the expected message, not the whole. For currentValue the range follows
  // the maximum of the same file: 60 would pass under the default 100 but is refused under 50.
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"maxValue": 0})", "skill.json: at /maxValue: \"maxValue\" must be greater than 0"},
      {R"({"regenDuration": -1})", "at /regenDuration: \"regenDuration\" must be greater than 0"},
      {R"({"coolDownDuration": 0})", "\"coolDownDuration\" must be greater than 0"},
      {R"({"subtractDuration": 0})", "\"subtractDuration\" must be greater than 0"},
      {R"({"currentValue": 150})", "at /currentValue: \"currentValue\" must lie in 0..maxValue (0..100)"},
      {R"({"maxValue": 50, "currentValue": 60})", "must lie in 0..maxValue (0..50), it is 60"},
      {R"({"CriticalValue": 1.5})", "at /CriticalValue: expected a value in 0..1, got 1.5"},
      {R"({"mode": "fast"})", "unknown value \"fast\" of football::SkillVarMode"},
      {R"({"isReady": false})", "unknown field \"isReady\" of SkillVar"},
  };
  for (const auto& c : cases) {
    SkillVar s;
    engine::LoadContext ctx("skill.json", nullptr, nullptr);
    engine::ReadValue(s, engine::Json::parse(c.json), ctx);
    ctx.RunDeferred();
    // The messages are joined so that the expected part may turn up in any of them, whatever their
    // number or order.
    std::string all;
    for (const auto& e : ctx.errors()) all += e + "\n";
    EXPECT_NE(all.find(c.error), std::string::npos) << c.json << "\nerrors: " << all;
  }
}

}  // namespace
