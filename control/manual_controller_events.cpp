// The person's player answers its animation events (the moments of each move)
// and the ball's owner changes: the body goes kinematic for a move, the ball
// is protected while it runs, and at the move's ok moment the ball leaves or
// the opponents fall.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "ai/ai_controller.h"
#include "ball/ball_controller.h"
#include "control/manual_controller.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "platform/core/math.h"
#include "player/player_animator_events.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"

namespace football {
namespace {
// A kick helped at the goal goes this far from the middle of it (inside a post).
constexpr float kInsidePosts = 2.9f;

// A pass without an aimed mate, and the ball a tripping or stumbling owner loses.
constexpr float kBlindPass = 12.0f;
constexpr float kLostBallPass = 8.0f;
// Opponents this near the ball stumble when the carrier changes direction.
constexpr float kStumbleRadius = 2.5f;

using Handler = PlayerAnimatorEvents::EvntAnimatorArgs;

struct Binding {
  AnimatorEvent<void()> PlayerAnimatorEvents::*event;
  Handler (*make)(ManualController*);
};

template <void (ManualController::*Method)()>
Handler Bind(ManualController* c) {
  return Handler::Of<Method>(c);
}

// Subscribed in this order, removed by the same table.
constexpr Binding kBindings[] = {
    {&PlayerAnimatorEvents::OnChangeDirStart, &Bind<&ManualController::EvChangeDirectionStart>},
    {&PlayerAnimatorEvents::OnChangeDirOk, &Bind<&ManualController::EvChangeDirectionOk>},
    {&PlayerAnimatorEvents::OnChangeDirFinish, &Bind<&ManualController::EvChangeDirectionFinish>},
    {&PlayerAnimatorEvents::OnTurnStart, &Bind<&ManualController::EvTurnDirectionStart>},
    {&PlayerAnimatorEvents::OnTurnFinish, &Bind<&ManualController::EvTurnDirectionFinish>},
    {&PlayerAnimatorEvents::OnKickOk, &Bind<&ManualController::EvLongKickOk>},
    {&PlayerAnimatorEvents::OnKickFinish, &Bind<&ManualController::EvKickFinish>},
    {&PlayerAnimatorEvents::OnPassStart, &Bind<&ManualController::EvPassStart>},
    {&PlayerAnimatorEvents::OnPassOk, &Bind<&ManualController::EvPassOk>},
    {&PlayerAnimatorEvents::OnPassFinish, &Bind<&ManualController::EvPassFinish>},
    {&PlayerAnimatorEvents::OnEnttryStart, &Bind<&ManualController::EvEntryStart>},
    {&PlayerAnimatorEvents::OnEnttryFinish, &Bind<&ManualController::EvEntryFinish>},
    {&PlayerAnimatorEvents::OnStumblesStart, &Bind<&ManualController::EvStumbleStart>},
    {&PlayerAnimatorEvents::OnStumblesFinish, &Bind<&ManualController::EvStumbleFinish>},
    {&PlayerAnimatorEvents::OnTrackingStart, &Bind<&ManualController::EvTrakStart>},
    {&PlayerAnimatorEvents::OnTrackingOk, &Bind<&ManualController::EvTrakOkt>},
    {&PlayerAnimatorEvents::OnTrackingFinish, &Bind<&ManualController::EvTrakFinish>},
    {&PlayerAnimatorEvents::OnTripingStart, &Bind<&ManualController::EvTripStart>},
    {&PlayerAnimatorEvents::OnTripingFinish, &Bind<&ManualController::EvTripFinish>},
    {&PlayerAnimatorEvents::OnOnStandingupFinish, &Bind<&ManualController::EvStandup>},
};
static_assert(std::size(kBindings) == 20);

using SetOwnerHandler = engine::Delegate<void(PlayerController*, PlayerController*)>;
using RemoveOwnerHandler = engine::Delegate<void(PlayerController*)>;

BallController* Ball() { return BallController::instance.get(); }

// The ball is kept off every player while `p`'s move runs.
void Protect(PlayerController* p) {
  if (BallController* b = Ball()) b->SetBallProtectedTo(p);
}
void Unprotect(PlayerController* p) {
  if (BallController* b = Ball()) b->SetBallDesprotectTo(p);
}

}  // namespace

// ---- subscriptions -------------------------------------------------------------------

void ManualController::SignEvents() {
  if (PlayerAnimatorEvents* events = PlayerControllerExtensions::GetAnimatorEvents(player.get()))
    for (const Binding& b : kBindings) (events->*b.event).Add(b.make(this));
  StartRoutine(IESignevents());
}

engine::Routine ManualController::IESignevents() {
  while (!BallController::isReady()) co_await engine::NextFrame{};
  Ball()->onSetMyOwner.Add(SetOwnerHandler::Of<&ManualController::OnBallSetOwner>(this));
  Ball()->onRemoveMyOwner.Add(RemoveOwnerHandler::Of<&ManualController::OnBallRemoveOwner>(this));
}

void ManualController::UnsignEvents() {
  if (PlayerAnimatorEvents* events = PlayerControllerExtensions::GetAnimatorEvents(player.get()))
    for (const Binding& b : kBindings) (events->*b.event).Remove(b.make(this));
  if (BallController* ball = Ball()) {
    ball->onSetMyOwner.Remove(SetOwnerHandler::Of<&ManualController::OnBallSetOwner>(this));
    ball->onRemoveMyOwner.Remove(RemoveOwnerHandler::Of<&ManualController::OnBallRemoveOwner>(this));
  }
}

// ---- the ball's owner changes ------------------------------------------------------------

void ManualController::OnBallSetOwner(PlayerController* owner, PlayerController* lasOwner) {
  if (!player) return;
  // Taken from somebody close by: that was a tackle.
  if (owner == player.get() && lasOwner && UtilityExtensions::Distance(lasOwner, player.get()) <= distanceToEntry)
    player->Locomotion()->TriggerEntry();
  if (playerToPass) ClearPassAim();
}

void ManualController::OnBallRemoveOwner(PlayerController* /*lasOwner*/) {}

// ---- the player's animation events ------------------------------------------------------

void ManualController::EvChangeDirectionStart() {
  if (!player) return;
  player->SetKinematic();
  if (!OwnsBall()) return;
  Protect(player.get());
  BallController::ChangeDirection();
  // The flick past them makes the opponents around the ball stumble.
  GameManager& gm = *GameManager::instance;
  const CampTeam enemy = gm.GetEnemyTeamManager(PlayerControllerExtensions::GetCampTeam(player.get()))->team;
  for (PlayerController* p : gm.GetPlayersNearBall(enemy, kStumbleRadius))
    if (!p->Locomotion()->isJoint()) p->Locomotion()->TriggerStumb();
}

void ManualController::EvChangeDirectionOk() {}

void ManualController::EvChangeDirectionFinish() {
  if (!player) return;
  Unprotect(player.get());
  player->UnsetKinematic();
}

void ManualController::EvTurnDirectionStart() {
  if (!player) return;
  player->SetKinematic();
  if (OwnsBall()) Protect(player.get());
}

void ManualController::EvTurnDirectionFinish() {
  if (!player) return;
  Unprotect(player.get());
  player->UnsetKinematic();
}

void ManualController::EvLongKickOk() {
  if (!OwnsBall()) return;
  AimAtGoal();
  BallController::SetKick();
}

void ManualController::AimAtGoal() {
  engine::Transform* goal = shotAssist > 0.0f ? GameManagerExtensions::GetEnemyGoalPosition(player.get()) : nullptr;
  if (!goal) return;
  const engine::Vec3 at = player->transform().position();
  engine::Vec3 forward = player->transform().forward(), toGoal = goal->position() - at;
  forward.y = toGoal.y = 0.0f;
  if (engine::math::Angle(forward, toGoal) > shotAssist) return;
  // Inside the post on the side his way crosses the goal line.
  engine::Vec3 aim = goal->position();
  float side = at.z > aim.z ? 1.0f : -1.0f;
  if (std::abs(forward.x) > 1e-3f) {
    const float z = at.z + forward.z * ((aim.x - at.x) / forward.x);
    if (std::abs(z - aim.z) > 0.1f) side = z > aim.z ? 1.0f : -1.0f;
  }
  aim.z += side * kInsidePosts;
  engine::Vec3 d = aim - at;
  d.y = 0.0f;
  if (engine::math::Length(d) > 1e-3f) player->transform().setRotation(engine::math::LookRotation(d));
}

void ManualController::EvKickFinish() {
  if (player) player->Locomotion()->ResetTrip();
}

void ManualController::EvPassStart() {
  if (!player || player->Locomotion()->inAir()) return;
  if (OwnsBall()) Protect(player.get());
  player->SetKinematic();
}

void ManualController::EvPassOk() {
  if (!OwnsBall()) return;
  PlayerController* target = playerToPass.get();
  if (!target) {
    BallController::SetPass(kBlindPass);
    return;
  }
  // Face the mate (on the ground plane: a mate in the air does not tilt the passer).
  engine::Vec3 to = target->transform().position() - player->transform().position();
  to.y = 0.0f;
  if (engine::math::Length(to) > 1e-4f) player->transform().setRotation(engine::math::LookRotation(to));
  if (AIController* ai = PlayerControllerExtensions::GetAiControlelr(target)) ai->WaitPass();
  // The aim stays set: the next change of owner clears it.
  BallController::SetPass(2.0f * UtilityExtensions::Distance(target, player.get()));
}

void ManualController::EvPassFinish() {
  if (!player) return;
  player->UnsetKinematic();
  player->Locomotion()->ResetTrip();
  Unprotect(player.get());
}

void ManualController::EvEntryStart() {
  if (!player) return;
  if (OwnsBall()) Protect(player.get());
  player->SetKinematic();
}

void ManualController::EvEntryFinish() {
  if (!player) return;
  Unprotect(player.get());
  player->UnsetKinematic();
}

void ManualController::EvStumbleStart() {
  if (!player) return;
  // The ball goes without lifting the protection first.
  if (OwnsBall()) BallController::SetPass(kLostBallPass);
  player->Locomotion()->ResetTriggers();
  player->SetKinematic();
}

void ManualController::EvStumbleFinish() {
  if (player) player->UnsetKinematic();
}

void ManualController::EvTrakStart() {
  if (!player) return;
  player->Locomotion()->ResetTriggers();
  player->UnsetKinematic();
}

void ManualController::EvTrakOkt() {
  if (!player) return;
  for (PlayerController* p : GameManagerExtensions::GetEnemysNear(player.get(), distanceToDrop))
    if (!p->Locomotion()->inAir()) p->Locomotion()->SetTrip();
}

void ManualController::EvTrakFinish() {
  if (player) player->Locomotion()->ResetTrip();
}

void ManualController::EvTripStart() {
  if (!player) return;
  if (OwnsBall()) {
    Unprotect(player.get());
    BallController::SetPass(kLostBallPass);
  }
  player->Locomotion()->ResetTriggers();
  player->SetKinematic();
}

void ManualController::EvTripFinish() {
  if (player) Unprotect(player.get());
}

void ManualController::EvStandup() {
  if (player) player->UnsetKinematic();
}

}  // namespace football
