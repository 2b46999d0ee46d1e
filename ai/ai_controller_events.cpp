// The computer controller's answers to its player's animation events and its
// subscriptions: the body goes kinematic while a move plays, the ball is
// protected while the owner turns or tackles, and the ok moments of kicks,
// passes, flicks and slides act on the ball and the opponents.
#include <algorithm>

#include "ai/ai_controller.h"
#include "ai/soccer_ai_generic.h"
#include "ai/soccer_ai_generic_extensions.h"
#include "ai/soccer_ai_with_ball.h"
#include "ball/ball_controller.h"
#include "match/camp_position.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "player/controller_locomotion.h"
#include "player/player_animator_events.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"

namespace football {

namespace {

using Handler = PlayerAnimatorEvents::EvntAnimatorArgs;
using SetOwnerHandler = engine::Delegate<void(PlayerController*, PlayerController*)>;
using RemoveOwnerHandler = engine::Delegate<void(PlayerController*)>;

// Opponents within this distance stumble when the owner changes direction.
constexpr float kStumbleRadius = 2.5f;
// A pass without a known receiver, and the ball a falling owner loses.
constexpr float kBlindPass = 12.0f;
constexpr float kLooseBall = 8.0f;
// A pass is played at most this far ahead of a running receiver.
constexpr float kLongestLead = 5.0f;

// Moves play on figures outside a match too (no ball): then nobody owns it.
bool OwnsBall(const PlayerController* p) { return BallController::instance && BallControllerExtensions::IsMyBall(p); }

// Holding somebody, or held by one of his opponents.
bool InTugOfWar(const PlayerController* p) {
  // isJoint covers a hold of his own. The other direction has to be looked for, so the opposing
  // camp is searched for a player whose JoitedPlayer is him.
  if (p->Locomotion()->isJoint()) return true;
  const CampTeam holders = CampPositionExtensions::Enemy(PlayerControllerExtensions::GetCampTeam(p));
  const std::vector<PlayerController*> list = GameManagerExtensions::GetPlayers(holders);
  return std::any_of(list.begin(), list.end(),
                     [p](PlayerController* h) { return h->Locomotion()->JoitedPlayer() == p; });
}

// Does nothing without a ball, so moves played outside a match can call it freely.
void Protect(PlayerController* p) {
  if (BallController::instance) BallController::instance->SetBallProtectedTo(p);
}
// The finish handlers call this without asking who owns the ball, since he may have lost it
// between the start and the end of the move.
void Unprotect(PlayerController* p) {
  if (BallController::instance) BallController::instance->SetBallDesprotectTo(p);
}

}  // namespace

// ---- subscriptions ----------------------------------------------------------------------------

template <class Apply>
void AIController::ForEachAnimatorBinding(Apply apply) {
  // The one list of pairings that both signing and unsigning walk, so a line added here is
  // subscribed and removed alike. The handlers are built afresh on each walk: removal relies on a
  // new handler for the same method and object matching the one added earlier.
  PlayerAnimatorEvents* r = player ? PlayerControllerExtensions::GetAnimatorEvents(player.get()) : nullptr;
  if (!r) return;
  apply(r->OnChangeDirStart, Handler::Of<&AIController::EvChangeDirectionStart>(this));
  apply(r->OnChangeDirOk, Handler::Of<&AIController::EvChangeDirectionOk>(this));
  apply(r->OnChangeDirFinish, Handler::Of<&AIController::EvChangeDirectionFinish>(this));
  apply(r->OnTurnStart, Handler::Of<&AIController::EvTurnDirectionStart>(this));
  apply(r->OnTurnFinish, Handler::Of<&AIController::EvTurnDirectionFinish>(this));
  apply(r->OnKickOk, Handler::Of<&AIController::EvLongKickOk>(this));
  apply(r->OnKickFinish, Handler::Of<&AIController::EvKickFinish>(this));
  apply(r->OnEnttryStart, Handler::Of<&AIController::EvEntryStart>(this));
  apply(r->OnEnttryFinish, Handler::Of<&AIController::EvEntryFinish>(this));
  apply(r->OnPassStart, Handler::Of<&AIController::EvShortPassStart>(this));
  apply(r->OnPassOk, Handler::Of<&AIController::EvShortPassOk>(this));
  apply(r->OnPassFinish, Handler::Of<&AIController::EvShortPassFinish>(this));
  apply(r->OnStumblesStart, Handler::Of<&AIController::EvStumbleStart>(this));
  apply(r->OnStumblesFinish, Handler::Of<&AIController::EvStumbleFinish>(this));
  apply(r->OnTrackingStart, Handler::Of<&AIController::EvTrakStart>(this));
  apply(r->OnTrackingOk, Handler::Of<&AIController::EvTrakOkt>(this));
  apply(r->OnTrackingFinish, Handler::Of<&AIController::EvTrakFinish>(this));
  apply(r->OnTripingStart, Handler::Of<&AIController::EvTripStart>(this));
  apply(r->OnTripingFinish, Handler::Of<&AIController::EvTripFinish>(this));
  apply(r->OnOnStandingupFinish, Handler::Of<&AIController::EvStandup>(this));
}

void AIController::SignEvents() {
  // The flag keeps a second call from adding the handlers twice, which would run each answer twice
  // per event.
  if (!animatorSigned_) {
    animatorSigned_ = true;
    ForEachAnimatorBinding([](auto& event, const Handler& h) { event += h; });
  }
  // The ball may not exist yet when the player is enabled, so its events are signed from a routine
  // that looks again each frame until it does.
  StartRoutine(IESignevents());
}

// Runs from both OnDisable and OnDestroy. The second call finds the flag cleared and no remembered
// ball, and so changes nothing.
void AIController::UnsignEvents() {
  if (animatorSigned_) {
    animatorSigned_ = false;
    ForEachAnimatorBinding([](auto& event, const Handler& h) { event -= h; });
  }
  UnsignBallEvents();
}

engine::Routine AIController::IESignevents() {
  while (!BallController::instance) co_await engine::NextFrame{};
  SignBallEvents();
}

void AIController::SignBallEvents() {
  BallController* ball = BallController::instance.get();
  // A routine left over from an earlier enabling finds the work done.
  if (!ball || !enabled() || ballSigned_.get() == ball) return;
  // Reached with a ball other than the one signed before: the old subscription goes first, so he
  // listens to one ball at a time.
  UnsignBallEvents();
  ball->onSetMyOwner += SetOwnerHandler::Of<&AIController::OnBallSetOwner>(this);
  ball->onRemoveMyOwner += RemoveOwnerHandler::Of<&AIController::OnBallRemoveOwner>(this);
  ballSigned_ = ball;
}

void AIController::UnsignBallEvents() {
  // Works on the ball remembered at signing, not on BallController::instance, which may by now be
  // another ball or none.
  if (BallController* ball = ballSigned_.get()) {
    ball->onSetMyOwner -= SetOwnerHandler::Of<&AIController::OnBallSetOwner>(this);
    ball->onRemoveMyOwner -= RemoveOwnerHandler::Of<&AIController::OnBallRemoveOwner>(this);
  }
  ballSigned_ = nullptr;
}

// ---- animation events --------------------------------------------------------------------------

void AIController::EvChangeDirectionStart() {
  // Comes before the early return because EvChangeDirectionFinish releases the body whether or not
  // he had the ball.
  player->SetKinematic();
  if (!OwnsBall(player.get()) || !player->isOk() || !GameManager::isReady()) return;
  Protect(player.get());
  BallController::ChangeDirection();
  // With a radius of 2.5, an opponent 2 away stumbles and one 3 away does not. Those in the air or
  // in a tug of war are spared.
  for (PlayerController* e : GameManagerExtensions::GetEnemysNear(player.get(), kStumbleRadius))
    if (!e->Locomotion()->inAir() && !InTugOfWar(e)) e->Locomotion()->TriggerStumb();
}

void AIController::EvChangeDirectionFinish() {
  Unprotect(player.get());
  player->UnsetKinematic();
}

// The same hold on body and ball as a change of direction, but no opponent stumbles.
void AIController::EvTurnDirectionStart() {
  player->SetKinematic();
  if (OwnsBall(player.get()) && player->isOk()) Protect(player.get());
}

void AIController::EvTurnDirectionFinish() {
  Unprotect(player.get());
  player->UnsetKinematic();
}

// Also called straight from KickOnSpotEntry, outside any kick animation, so it checks the player
// and the ownership itself.
void AIController::EvLongKickOk() {
  if (player && OwnsBall(player.get())) BallController::SetKick();
}

void AIController::EvKickFinish() { player->Locomotion()->ResetTrip(); }

void AIController::EvEntryStart() {
  if (OwnsBall(player.get())) Protect(player.get());
  player->SetKinematic();
}

void AIController::EvEntryFinish() {
  Unprotect(player.get());
  player->UnsetKinematic();
}

// Runs twice for a pass: as the wind-up starts, and again as the ball leaves, because the receiver
// has moved meanwhile. On false neither the rotation nor `pass` is touched.
bool AIController::FaceReceiver(engine::Vec3* pass) {
  AIController* receiver = AiToPass.get();
  PlayerController* to = receiver ? receiver->player.get() : nullptr;
  if (!to) return false;
  engine::Vec3 target = to->transform().position();
  if (rules.passLeadSeconds > 0.0f) {
    // Into his run: where he will be a moment from now, not at his feet.
    engine::Vec3 v(0.0f);
    // A computer player's run is read from his navigation agent, anybody else's from his
    // rigidbody. With neither, the lead stays zero and the pass goes to where he stands.
    if (to->IsIA && receiver->agent)
      v = receiver->agent->velocity();
    else if (to->Body())
      v = to->Body()->velocity();
    v.y = 0.0f;
    engine::Vec3 lead = v * rules.passLeadSeconds;
    const float length = engine::math::Length(lead);
    // Shortens the lead but keeps its direction: a run of 7 a second with passLeadSeconds 0.8
    // gives 5.6, scaled back to 5.
    if (length > kLongestLead) lead *= kLongestLead / length;
    target += lead;
  }
  engine::Vec3 d = target - player->transform().position();
  d.y = 0.0f;
  // A receiver on the same spot gives no direction to look along, so the old rotation stays.
  if (engine::math::Length(d) > 1e-4f) player->transform().setRotation(engine::math::LookRotation(d));
  if (pass) *pass = target;
  return true;
}

// Answers true whenever there is nothing to test (rule off, no receiver), so the pass goes ahead.
// It may also replace AiToPass, so it must run before the receiver is read.
bool AIController::LaneStillOpen() {
  if (!rules.passLaneAlongPass || !AiToPass || !AiToPass->player) return true;
  auto* carrier = SoccerAIGenericExtensions::ToWithBall(AIWithBall.get());
  if (!carrier || carrier->LaneOpen(AiToPass->player->transform().position())) return true;
  // Another mate with the lane free, else none.
  PlayerController* other = nullptr;
  if (carrier->GetToPass(other) && other && carrier->LaneOpen(other->transform().position())) {
    AiToPass = PlayerControllerExtensions::GetAiControlelr(other);
    // A mate without an AIController cannot be made the receiver, and the answer is then false.
    return AiToPass != nullptr;
  }
  return false;
}

void AIController::EvShortPassStart() {
  player->SetKinematic();
  FaceReceiver();
}

void AIController::EvShortPassOk() {
  if (OwnsBall(player.get()) && !LaneStillOpen()) {
    // Somebody stepped into the lane while he wound up: he keeps the ball.
    AiToPass = nullptr;
    // Only the pass is dropped: the animation plays on, and EvShortPassFinish still releases the
    // body.
    return;
  }
  if (OwnsBall(player.get())) {
    float distance = kBlindPass;
    if (AIController* receiver = AiToPass.get()) {
      engine::Vec3 target(0.0f);
      FaceReceiver(&target);
      // Puts the receiver into waiting mode, as WaitPass does. His OnBallSetOwner normally ends it
      // when somebody next takes the ball.
      receiver->waitingToPass = true;
      if (receiver->SelectedAIState) receiver->SelectedAIState->StopHandleStates();
      // The strength is twice the way to the point played to: 10 away gives 20, which a
      // passStrengthMax of 18 cuts to 18.
      distance = rules.passLeadSeconds > 0.0f
                     ? 2.0f * UtilityExtensions::Distance(player.get(), target)
                     : 2.0f * UtilityExtensions::Distance(receiver->player.get(), player.get());
      if (rules.passStrengthMax > 0.0f) distance = std::min(distance, rules.passStrengthMax);
      if (rules.passError > 0.0f) {
        engine::Engine* e = engine::Engine::Current();
        // Maps the draw onto both sides: 0.75 with a passError of 4 turns him 2 degrees, 0.25
        // turns him 2 the other way. It has to follow FaceReceiver, which would overwrite the
        // turn.
        const float turn = e ? (2.0f * e->random().Value() - 1.0f) * rules.passError : 0.0f;
        player->transform().setRotation(engine::math::AngleAxis(turn, engine::math::kUp) *
                                        player->transform().rotation());
      }
    }
    BallController::SetPass(distance);
  }
  // Forgotten once played, so a later pass cannot go to this receiver by mistake.
  AiToPass = nullptr;
}

void AIController::EvShortPassFinish() {
  player->UnsetKinematic();
  player->Locomotion()->ResetTrip();
}

// A stumble and a trip start alike: the ball goes loose and no move stays armed.
void AIController::FallStart() {
  // Ownership is asked and the protection lifted while the ball is still his, before SetPass sends
  // it off.
  if (OwnsBall(player.get())) {
    Unprotect(player.get());
    BallController::SetPass(kLooseBall);
  }
  player->Locomotion()->ResetTriggers();
  player->SetKinematic();
}

void AIController::EvStumbleStart() { FallStart(); }

void AIController::EvStumbleFinish() { player->UnsetKinematic(); }

// Unlike the other moves, a slide starts by releasing the body instead of making it kinematic.
void AIController::EvTrakStart() {
  player->Locomotion()->ResetTriggers();
  player->UnsetKinematic();
}

// Needs no ball: whoever slides trips the opponents within distanceToDrop at this moment, except
// those in the air.
void AIController::EvTrakOkt() {
  if (!GameManager::isReady()) return;
  for (PlayerController* e : GameManagerExtensions::GetEnemysNear(player.get(), distanceToDrop))
    if (!e->Locomotion()->inAir()) e->Locomotion()->SetTrip();
}

void AIController::EvTrakFinish() { player->Locomotion()->ResetTrip(); }

void AIController::EvTripStart() { FallStart(); }

// EvTripFinish does nothing, so a tripped player stays kinematic until he is back on his feet. A
// stumble is released by its own finish.
void AIController::EvStandup() { player->UnsetKinematic(); }

}  // namespace football
