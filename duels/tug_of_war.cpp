/*
 * Lets a player hold an opponent back and reach for the player nearest him. Each frame Update
 * fades the hand weights, aims the hands, then joins or ends a hold, and last reads the person's
 * button. The button only sets the hold state on the locomotion; HoldOrRelease sees it on the next
 * frame and makes the joint. The skill meter links the two: it fills while the button is held, and
 * once it is not ready the hold ends. jointPlayer is set exactly while this component listens to
 * the held player's direction changes.
 */
#include "duels/tug_of_war.h"

#include "ball/ball_controller.h"
#include "control/controller_input.h"
#include "control/player_pad.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "platform/assets/reflect.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/ik/biped_ik.h"
#include "player/player_animator_events.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

namespace football {

namespace {
// Neither too close nor beyond reach: the range in which a hold can join.
constexpr float kMinHoldDistance = 0.5f;

engine::Delegate<void()> ChangeDirHandler(TugOfWar* t) {
  return engine::Delegate<void()>::Of<&TugOfWar::EnemyOnChangeDir>(t);
}
}  // namespace

void TugOfWar::Start() { player = GetComponent<PlayerController>(); }

void TugOfWar::Update() {
  // The nearest-player queries need the game manager and the ball.
  if (!player || !GameManager::isReady()) return;
  SmootIKWeight();
  PlayerController* nearest = GameManagerExtensions::GetPlayerNear(player.get());
  HandleHandsTo(nearest);
  SkillVar* meter = PlayerSkillsExtensions::GetSkill_BasicActionOne(player.get());
  HoldOrRelease(nearest, meter);
  // Joining and releasing above also serve players driven by the computer; only the button and the
  // meter's modes belong to the person.
  if (player->IsIA || !meter) return;
  HumanHold(*meter);
}

void TugOfWar::HoldOrRelease(PlayerController* n, SkillVar* meter) {
  PlayerController& self = *player;
  const ControllerLocomotion& loco = *self.Locomotion();
  if (PlayerController* held = jointPlayer.get()) {
    // The hold state is not tested here, because HumanHold clears it once the joint exists. A
    // player without a meter is never released for lack of readiness.
    if (!self.isOk() || loco.inStumble() || loco.inTrack() || BallControllerExtensions::IsMyBall(&self) ||
        !held->isOk() || (meter && !meter->IsReady()))
      RemoveJoint();
    return;
  }
  if (!loco.inHoldTug() || !n || loco.inAir() || !self.isOk()) return;
  if (PlayerControllerExtensions::IsMyTeaM(&self, n)) return;
  float d = UtilityExtensions::Distance(n, &self);
  // The lower bound is excluded and the upper one included: with tugWarDistance at 1.5, a distance
  // of 0.5 is refused and 1.5 joins.
  if (!(d > kMinHoldDistance && d <= tugWarDistance)) return;
  if (!n->isOk() || n->Locomotion()->inAir()) return;
  self.Locomotion()->JointTo(n);
  jointPlayer = n;
  if (PlayerAnimatorEvents* ev = PlayerControllerExtensions::GetAnimatorEvents(n))
    ev->OnChangeDirStart.Add(ChangeDirHandler(this));
}

void TugOfWar::HumanHold(SkillVar& meter) {
  PlayerController& self = *player;
  ControllerLocomotion& loco = *self.Locomotion();
  // Only the hold state and the meter are dealt with here; HoldOrRelease tests the same two
  // conditions and removes the joint.
  if (BallControllerExtensions::IsMyBall(&self) || !self.isOk()) {
    if (loco.inHoldTug()) loco.ResetHoldTugAnimator();
    meter.mode = SkillVarMode::autoSubtract;
    return;
  }
  ControllerInputType input = GameManagerExtensions::GetInputType(&self);
  ButtomInputType kick = GameManagerExtensions::GetInputs(&self)->Input_Kick();
  const PlayerPad* pad = self.Pad();
  // A pad of the player's own replaces the team's controller, but the button's assignment still
  // comes from the team.
  if (pad ? pad->Held(kick) : ControllerInput::GetButton(input, kick)) {
    meter.SetToggle();
    // A full meter goes on cooldown; the hold then ends at the next check.
    if (meter.IsMax()) meter.TriggerCooldown();
    if (meter.IsReady()) {
      meter.mode = SkillVarMode::autoRegen;
      // Once joined, the hold state has done its work and is cleared; the joint lasts without it.
      if (jointPlayer)
        loco.ResetHoldTugAnimator();
      else
        loco.SetHoldTugAnimator();
    } else {
      // Keeping the button down while the meter is not ready pins it at 0 and keeps the hold off.
      meter.SetCurrentValue(0.0f);
      meter.mode = SkillVarMode::nothing;
      loco.ResetHoldTugAnimator();
    }
  }
  if (pad ? pad->Released(kick) : ControllerInput::GetButtonUp(input, kick)) {
    // A release counts only if the press was registered by the toggle above, for instance not when
    // the button went down while he owned the ball.
    if (!meter.isToggle()) return;
    meter.mode = SkillVarMode::autoSubtract;
    loco.ResetHoldTugAnimator();
    meter.ResetTogle();
    // With a meter that is not ready the joint is left to HoldOrRelease, which removes it on its
    // next pass.
    if (meter.IsReady()) RemoveJoint();
  }
}

void TugOfWar::RemoveJoint() {
  if (!player || !player->Locomotion()->started()) return;
  player->Locomotion()->RemoveJoint();
  if (PlayerController* held = jointPlayer.get()) {
    // StopListening finds the player through jointPlayer, so it must run before the reference is
    // cleared. The held player stumbles however the hold ends, even when the person simply lets
    // go.
    StopListening();
    held->Locomotion()->TriggerStumb();
  }
  jointPlayer = nullptr;
}

void TugOfWar::EnemyOnChangeDir() {
  // The trip comes first, since RemoveJoint forgets who was held.
  if (PlayerController* held = jointPlayer.get()) held->Locomotion()->SetTrip();
  RemoveJoint();
}

void TugOfWar::StopListening() {
  if (PlayerController* held = jointPlayer.get())
    if (PlayerAnimatorEvents* ev = PlayerControllerExtensions::GetAnimatorEvents(held))
      ev->OnChangeDirStart.Remove(ChangeDirHandler(this));
}

// A holder that goes away must not stay in the held player's event list.
void TugOfWar::OnDestroy() { StopListening(); }

// ---- hand reaching --------------------------------------------------------------

void TugOfWar::HandleHandsTo(PlayerController* mn) {
  // Unlike a hold, reaching does not ask for the team, so the hands go to whichever player is
  // nearest. One without a TugOfWar offers no spline to reach for, and the targets are cleared.
  PlayerController& self = *player;
  bool free = activeWithBall || !BallControllerExtensions::IsMyBall(&self);
  if (free && mn && !self.Locomotion()->inAir() && self.isOk() &&
      UtilityExtensions::Distance(mn, &self) <= handDistance && mn->isOk() && !mn->Locomotion()->inAir()) {
    if (TugOfWar* tug = PlayerControllerExtensions::GetTugOfWar(mn)) {
      SetArmTarget(tug);
      return;
    }
  }
  ResetArmTarget();
}

void TugOfWar::SetArmTarget(TugOfWar* tug) {
  if (!biped || !tug) return;
  float side = PlayerControllerExtensions::LeftRightDir(player.get(), tug->transform().position());
  auto& hands = biped->solvers;
  // A side of 0.4 gives the right hand the target and empties the left; exactly 0 gives it to
  // both.
  hands.rightHand.target = side >= 0.0f ? tug->spline : engine::TransformRef();
  hands.leftHand.target = side <= 0.0f ? tug->spline : engine::TransformRef();
}

void TugOfWar::ResetArmTarget() {
  if (!biped) return;
  biped->solvers.leftHand.target = nullptr;
  biped->solvers.rightHand.target = nullptr;
}

void TugOfWar::SmootIKWeight() {
  if (!biped) return;
  // Each frame covers a share of the remaining way: at speed 5 and 0.02 s the share is 0.1, so a
  // weight goes 0, 0.1, 0.19 toward 1. A hand that loses its target fades out the same way instead
  // of snapping back.
  const float k = speedIKDump * engine::Time::deltaTime();
  for (engine::IKSolverLimb* hand : {&biped->solvers.leftHand, &biped->solvers.rightHand})
    hand->IKPositionWeight = engine::math::Lerp(hand->IKPositionWeight, hand->target ? 1.0f : 0.0f, k);
}

void TugOfWar::Reflect(engine::TypeBuilder<TugOfWar>& b) {
  b.Field("biped", &TugOfWar::biped)
      .Field("spline", &TugOfWar::spline)
      .Field("speedIKDump", &TugOfWar::speedIKDump)
      .Field("handDistance", &TugOfWar::handDistance)
      .Field("tugWarDistance", &TugOfWar::tugWarDistance)
      .Field("activeWithBall", &TugOfWar::activeWithBall);
}

}  // namespace football
