// The animation event relay: each entry point a clip calls raises its event,
// with the event lists' subscription rules.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/register_game.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "player/player_animator_events.h"

using namespace football;
using Events = PlayerAnimatorEvents;

namespace {

// Animation clips reach the game by calling entry points by name, and these tests follow such a
// call from SendMessage through the entry point to the event it raises and on to the subscribers.
// Plain events carry no argument, while the hand attack ones pass a side string along. Listener
// records what arrives, as a count or as the strings in order. Handlers are built from a
// listener's address, so a listener has to stay alive and in place for as long as its event may be
// raised.
struct Listener {
  int calls = 0;
  std::vector<std::string> sides;
  void Hit() { ++calls; }
  void Side(const std::string& s) { sides.push_back(s); }
};

class AnimatorEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before the component is created and before any message is sent, since the
    // tests address entry points by name and read their number from the type registry.
    RegisterGameTypes();
    events = engine.NewScene().CreateGameObject("Player")->AddComponent<Events>();
  }
  // The member shares its name with the namespace, yet engine::TypeRegistry still compiles in the
  // tests, because a name before :: is looked up only among namespaces and types.
  engine::Engine engine;
  Events* events = nullptr;
};

}  // namespace

TEST_F(AnimatorEventsTest, EveryEntryPointRaisesItsOwnEventByName) {
  const struct {
    const char* entry;
    // A pointer to member lets the table name an event without an instance; events->* binds it to
    // the component under test.
    AnimatorEvent<void()> Events::*event;
  } plain[] = {
      {"Anim_OnShortPassStart", &Events::OnPassStart},
      {"Anim_OnShortPassOk", &Events::OnPassOk},
      {"Anim_OnShortPassFinish", &Events::OnPassFinish},
      {"Anim_OnLongKickStart", &Events::OnKickStart},
      {"Anim_OnLongKickOk", &Events::OnKickOk},
      {"Anim_OnLongKickFinish", &Events::OnKickFinish},
      {"Anim_OnChangeDirectionStart", &Events::OnChangeDirStart},
      {"Anim_OnChangeDirectionOk", &Events::OnChangeDirOk},
      {"Anim_OnChangeDirectionFinish", &Events::OnChangeDirFinish},
      {"Anim_OnTurnDirectionStart", &Events::OnTurnStart},
      {"Anim_OnTurnDirectionOk", &Events::OnTurnOk},
      {"Anim_OnTurnDirectionFinish", &Events::OnTurnFinish},
      {"Anim_OnEntryStart", &Events::OnEnttryStart},
      {"Anim_OnEntryFinish", &Events::OnEnttryFinish},
      {"Anim_OnStumbleStart", &Events::OnStumblesStart},
      {"Anim_OnStumbleFinish", &Events::OnStumblesFinish},
      {"Anim_OnTrackStart", &Events::OnTrackingStart},
      {"Anim_OnTrackOk", &Events::OnTrackingOk},
      {"Anim_OnTrackFinish", &Events::OnTrackingFinish},
      {"Anim_OnTripStart", &Events::OnTripingStart},
      {"Anim_OnTripFinish", &Events::OnTripingFinish},
      {"Anim_OnStandupFinish", &Events::OnOnStandingupFinish},
  };
  const struct {
    const char* entry;
    AnimatorEvent<void(const std::string&)> Events::*event;
  } withSide[] = {
      {"Anim_OnHandAtk_Start", &Events::OnHandingAttackStart},
      {"Anim_OnHandAtk_Ok", &Events::OnHandingAttackOk},
      {"Anim_OnHandAtk_Finish", &Events::OnHandingAttackFinish},
  };
  // Both vectors get their full size at once, because the handlers keep the addresses of the
  // elements and growth would move them. The sizes must match the rows of the two tables.
  std::vector<Listener> heard(22), sided(3);
  for (std::size_t i = 0; i < 22; ++i)
    (events->*plain[i].event) += Events::EvntAnimatorArgs::Of<&Listener::Hit>(&heard[i]);
  for (std::size_t i = 0; i < 3; ++i)
    (events->*withSide[i].event) += Events::EvntAnimatorArgsStr::Of<&Listener::Side>(&sided[i]);

  for (std::size_t i = 0; i < 22; ++i) {
    EXPECT_EQ(events->gameObject()->SendMessage(plain[i].entry), 1) << plain[i].entry;
    // After raise i, listeners 0 to i have one call each and the rest none: with i = 2, the first
    // three hold 1 and the other nineteen 0. An entry point raising the wrong event, or two
    // events, breaks the pattern.
    for (std::size_t k = 0; k < 22; ++k) EXPECT_EQ(heard[k].calls, k <= i ? 1 : 0) << plain[i].entry;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    events->gameObject()->SendMessage(withSide[i].entry, "Left");
    EXPECT_EQ(sided[i].sides, std::vector<std::string>{"Left"}) << withSide[i].entry;
  }
  // 22 plain entries and 3 with a side make 25, so registering another entry point fails here
  // until the table and the loop bounds cover it.
  EXPECT_EQ(engine::TypeRegistry::Get().FindComponent("PlayerAnimatorEvents")->messages.size(), 25u);
}

TEST_F(AnimatorEventsTest, AnEntryPointWithoutSubscribersIsIgnored) {
  // The result is 1 even with nobody subscribed, so it does not count subscribers.
  EXPECT_EQ(events->gameObject()->SendMessage("Anim_OnLongKickStart"), 1);
  events->Anim_OnHandAtk_Ok("Right");
  EXPECT_TRUE(events->OnKickStart.empty());
}

TEST_F(AnimatorEventsTest, SubscriptionsFollowTargetAndFunctionWhoeverCarriesThem) {
  Listener a, b;
  auto handler = Events::EvntAnimatorArgs::Of<&Listener::Hit>(&a);
  events->OnPassOk += handler;
  events->OnPassOk += handler;
  events->OnPassOk += Events::EvntAnimatorArgs::Of<&Listener::Hit>(&b);
  // One removal takes away one of the two equal entries: the list goes from a, a, b to one a and
  // b, and the raise calls each once.
  events->OnPassOk -= handler;
  events->Anim_OnShortPassOk();
  EXPECT_EQ(a.calls, 1) << "added twice, removed once: one call per raise";
  EXPECT_EQ(b.calls, 1);
  // A handler made afresh with the same target and function removes it.
  events->OnPassOk -= Events::EvntAnimatorArgs::Of<&Listener::Hit>(&a);
  events->OnPassOk -= Events::EvntAnimatorArgs::Of<&Listener::Hit>(&a);  // absent: nothing happens
  events->Anim_OnShortPassOk();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 2);
}

TEST_F(AnimatorEventsTest, TheHandAttackHandsItsSideStringUnchangedEmptyIncluded) {
  Listener a, b;
  events->OnHandingAttackOk += Events::EvntAnimatorArgsStr::Of<&Listener::Side>(&a);
  events->OnHandingAttackOk += Events::EvntAnimatorArgsStr::Of<&Listener::Side>(&b);
  events->gameObject()->SendMessage("Anim_OnHandAtk_Ok", "Left");
  events->gameObject()->SendMessage("Anim_OnHandAtk_Ok", "");
  // The direct call takes the same path as a message from here on; its spaces would show any
  // trimming, as the empty string would show a skipped raise.
  events->Anim_OnHandAtk_Ok(" right hand ");
  const std::vector<std::string> want{"Left", "", " right hand "};
  EXPECT_EQ(a.sides, want);
  EXPECT_EQ(b.sides, want);
}

TEST_F(AnimatorEventsTest, ARaiseSeesTheListAsItBeganAndEndsAtAThrowingHandler) {
  Listener late;
  std::vector<std::string> order;
  // This handler subscribes late again each time it runs. The second raise therefore calls the one
  // entry from the first raise and adds another that it does not call, which leaves the count at
  // 1, not 2.
  events->OnTripingStart += Events::EvntAnimatorArgs::Make(&order, "first", [&] {
    order.push_back("first");
    events->OnTripingStart += Events::EvntAnimatorArgs::Of<&Listener::Hit>(&late);
  });
  events->Anim_OnTripStart();
  EXPECT_EQ(late.calls, 0) << "added during the raise: heard from the next one";
  events->Anim_OnTripStart();
  EXPECT_EQ(late.calls, 1);

  events->OnTrackingOk += Events::EvntAnimatorArgs::Make(&order, "throw", [] { throw std::runtime_error("no"); });
  // Subscribed after the throwing handler, late is never reached: the exception leaves the raise
  // and passes through the entry point to the caller, so the count stays at 1.
  events->OnTrackingOk += Events::EvntAnimatorArgs::Of<&Listener::Hit>(&late);
  EXPECT_THROW(events->Anim_OnTrackOk(), std::runtime_error);
  EXPECT_EQ(late.calls, 1);
}
