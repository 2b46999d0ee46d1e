// The person's player, frame by frame: selection hand-over, stamina upkeep,
// the stick and the five action buttons of the player's team.
#include "control/manual_controller.h"

#include "control/multi_selection.h"

#include "ai/ai_controller.h"
#include "ball/ball_controller.h"
#include "control/controller_input.h"
#include "control/player_pad.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "platform/animation/animator.h"
#include "platform/assets/reflect.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

namespace football {
namespace {

// A mate this far ahead who faces the carrier is asked to step aside, to a
// spot this far behind him.
constexpr float kLaneLength = 5.5f;
constexpr float kStepAside = 4.5f;
// Mates within this range can be aimed at; the aim is dropped beyond the second.
constexpr float kPassRange = 10.5f;
// The gap to kPassRange leaves an aimed mate some room: one picked at 10 who runs on to 11 keeps
// the aim, and past 11.5 Update drops it.
constexpr float kPassAimLost = 11.5f;

CampTeam TeamOf(const PlayerController* p) { return PlayerControllerExtensions::GetCampTeam(p); }

}  // namespace

// ---- properties -------------------------------------------------------------------

ControllerLocomotion* ManualController::locomotion() const { return player ? player->Locomotion() : nullptr; }
// Direction and speed live in the player; without one they read as 0 and writes are ignored.
float ManualController::dir() const { return player ? player->dir : 0.0f; }
void ManualController::setDir(float d) {
  if (player) player->dir = d;
}
float ManualController::speed() const { return player ? player->speed : 0.0f; }
void ManualController::setSpeed(float s) {
  if (player) player->speed = s;
}

// The same button stands for the kick while he has the ball and for action one while he has not;
// GetSkillsActionTwo splits the pass button likewise.
SkillVar* ManualController::GetSkillsActioOne() const {
  return OwnsBall() ? PlayerSkillsExtensions::GetSkill_BasicKick(player.get())
                    : PlayerSkillsExtensions::GetSkill_BasicActionOne(player.get());
}

SkillVar* ManualController::GetSkillsActionTwo() const {
  return OwnsBall() ? PlayerSkillsExtensions::GetSkill_BasicPass(player.get())
                    : PlayerSkillsExtensions::GetSkill_BasicActionTwo(player.get());
}

// The order matters: ownership is asked only once there is a player and the ball is ready.
bool ManualController::OwnsBall() const {
  return player && BallController::isReady() && BallControllerExtensions::IsMyBall(player.get());
}

// Forgetting the mate also frees the selection, since HandOverSelection does nothing while
// playerToPass is set. The manager may be absent, so it is checked.
void ManualController::ClearPassAim() {
  playerToPass = nullptr;
  if (GameManager::instance) GameManager::instance->ResetIndicator();
}

// ---- lifecycle -----------------------------------------------------------------------

void ManualController::Awake() { player = GetComponent<PlayerController>(); }

// Looks for the player again if Awake has not found him, then returns him to normal motion so that
// a sprint or strafe from before does not carry over.
void ManualController::OnEnable() {
  if (!player) player = GetComponent<PlayerController>();
  if (player) player->Locomotion()->motionType = LocomotionType::normal;
  SignEvents();
}

// Stops the body, which would otherwise coast on with its last velocity, and puts the animator's
// root where the player stands.
void ManualController::OnDisable() {
  if (player) {
    if (auto* body = player->Body()) body->setVelocity(engine::Vec3(0.0f));
    if (auto* anim = player->AnimatorOf()) anim->setRootPosition(player->transform().position());
  }
  // A subscription still waiting for the ball must not arrive after this.
  StopAllRoutines();
  UnsignEvents();
}

// ---- each frame ------------------------------------------------------------------------

void ManualController::Update() {
  // Everything below uses the manager and the ball without checking them again, so this test has
  // to stay first.
  if (!player || !GameManager::instance || !BallController::isReady()) return;
  // After a hand-over the frame ends here; reading the stick would overwrite the zero speed and
  // direction he was just given.
  if (HandOverSelection()) return;
  KeepMotionOnStamina();

  ControllerLocomotion* loco = player->Locomotion();
  if (loco->inStumble()) {
    // Frozen while he stumbles; a sprint or a strafe let go meanwhile still
    // ends (else it would go on with the button up, spending stamina).
    loco->ResetSpeedMultiples();
    player->speed = 0.0f;
    player->dir = 0.0f;
    ReadMotionReleases();
    return;
  }
  ClearLaneForBall();
  if (playerToPass && UtilityExtensions::Distance(playerToPass.get(), player.get()) > kPassAimLost) ClearPassAim();
  ReadStick();
  ReadButtons();
}

bool ManualController::HandOverSelection() {
  // A player on a pad of his own is driven from it, selected or not.
  if (player->Pad()) return false;
  const CampTeam team = TeamOf(player.get());
  ControllerLocomotion* loco = player->Locomotion();
  if (GameManagerExtensions::GetSelectionMode(team) != GameOptionMode::automatric) return false;
  // These cases return before the timer is advanced, so time spent in a tug, in a joint or with a
  // pass aimed does not count towards the wait.
  if (!GameManagerExtensions::HasPlayerOk(team) || loco->inHoldTug() || loco->isJoint() || playerToPass) return false;
  // The timer runs on until a hand-over happens: once past the wait, every
  // frame tests again.
  timeToSelect += engine::Time::deltaTime();
  const float ballDistance = UtilityExtensions::Distance(player.get(), BallController::GetPosition());
  if (!GameManagerExtensions::HandOverDue(timeToSelect, ballDistance, player->isOk())) return false;
  PlayerController* candidate = GameManager::instance->GetPlayerNearBall(team);
  const MultiSelection* selector = GameManager::instance->GetTeamManager(team)->MultSelection();
  // The nearest player may be one the team's selector does not accept; the nearest outfielder then
  // takes his place.
  if (candidate && selector && !selector->Selectable(candidate))
    candidate = GameManager::instance->GetOutfielderNearBall(team);
  // With nobody to change to, the timer is not reset, so the search is repeated next frame.
  if (!candidate || candidate == player.get()) return false;
  // The stick no longer drives him after this, so without the zeros he would keep the last values
  // read.
  player->speed = 0.0f;
  player->dir = 0.0f;
  GameManagerExtensions::SelectME(candidate);
  timeToSelect = 0.0f;
  return true;
}

void ManualController::KeepMotionOnStamina() {
  ControllerLocomotion* loco = player->Locomotion();
  if (loco->inStrafe()) {
    // A strafe keeps facing the ball; the extra speed lasts its first frame only.
    loco->ResetSpeedMultiples();
    engine::Vec3 ball = BallController::GetPosition();
    engine::Vec3 at = player->transform().position();
    // Right above or below the ball there is no horizontal direction to turn to, so the facing is
    // left alone. Looking at a point at his own height keeps him upright.
    if (engine::math::Length(engine::Vec3(ball.x - at.x, 0.0f, ball.z - at.z)) > 1e-4f)
      player->transform().LookAt(engine::Vec3(ball.x, at.y, ball.z));
  }
  // A sprint drains stamina until it is at its minimum or the player is no longer ok; then it
  // regenerates and normal motion returns. A player without the stamina skill can only be stopped
  // by the second condition.
  if (loco->inSoccer()) {
    SkillVar* stamina = PlayerSkillsExtensions::GetSkill_Stamina(player.get());
    if (stamina) stamina->mode = SkillVarMode::autoSubtract;
    if ((stamina && stamina->IsMin()) || !player->isOk()) {
      if (stamina) stamina->mode = SkillVarMode::autoRegen;
      loco->ResetSpeedMultiples();
      loco->motionType = LocomotionType::normal;
    }
  }
}

// Acts only while he has the ball, and only on a mate found ahead who is looking at him and has an
// AI controller to take the order.
void ManualController::ClearLaneForBall() {
  if (!OwnsBall()) return;
  PlayerController* mate = nullptr;
  if (!player->IsHitForwad(kLaneLength, mate, TeamOf(player.get())) || !mate) return;
  if (!PlayerControllerExtensions::IsLookAt(mate, player.get())) return;
  AIController* ai = PlayerControllerExtensions::GetAiControlelr(mate);
  if (!ai) return;
  const engine::Transform& m = mate->transform();
  // A mate at z = 10 facing the carrier at z = 5 looks along -z, so the spot is at z = 14.5,
  // further from the carrier.
  engine::Vec3 spot = m.position() + (-m.forward()) * kStepAside;
  // The same 4.5 goes in with the spot, so the final target is a random one around it, not the
  // exact point.
  engine::Vec3 target = ControllerLocomotion::GetRandomNavCircle(spot, kStepAside);
  ai->GoToPosition(target, &BallController::instance->transform());
}

// Both sources pass through the locomotion's axis conversion, which yields the direction in x and
// the speed in y.
void ManualController::ReadStick() {
  const PlayerPad* pad = player->Pad();
  engine::Vec2 axis = pad ? engine::Vec2(player->Locomotion()->GetDirectionAxis(pad->stick.x, pad->stick.y))
                          : player->Locomotion()->GetDirectionAxis1();
  player->dir = axis.x;
  player->speed = axis.y;
}

void ManualController::ReadButtons() {
  const PlayerInput* inputs = GameManagerExtensions::GetInputs(player.get());
  if (!inputs) return;
  const ControllerInputType type = GameManagerExtensions::GetInputType(player.get());
  const PlayerPad* pad = player->Pad();
  // This and the next two ask the player's own pad if he has one, else his team's controller slot,
  // so the code below need not tell them apart.
  auto pressed = [type, pad](ButtomInputType b) {
    return pad ? pad->Pressed(b) : ControllerInput::GetButtonDown(type, b);
  };
  auto released = [type, pad](ButtomInputType b) {
    return pad ? pad->Released(b) : ControllerInput::GetButtonUp(type, b);
  };
  auto held = [type, pad](ButtomInputType b) { return pad ? pad->Held(b) : ControllerInput::GetButton(type, b); };

  ControllerLocomotion* loco = player->Locomotion();
  // Any of these four skills may be null, so each use below checks first.
  SkillVar* kick = PlayerSkillsExtensions::GetSkill_BasicKick(player.get());
  SkillVar* stamina = PlayerSkillsExtensions::GetSkill_Stamina(player.get());
  SkillVar* pass = PlayerSkillsExtensions::GetSkill_BasicPass(player.get());
  SkillVar* actionTwo = PlayerSkillsExtensions::GetSkill_BasicActionTwo(player.get());

  // Kick: the press latches the charge, the release shoots.
  if (pressed(inputs->Input_Kick())) {
    if (OwnsBall() && kick) {
      // The latch is set even when the kick is not ready, but the charge grows only if it is. The
      // release needs both.
      kick->SetToggle();
      if (kick->IsReady()) kick->mode = SkillVarMode::autoRegen;
    }
    ClearPassAim();
  }
  if (released(inputs->Input_Kick())) {
    loco->ResetHoldTugAnimator();
    if (kick) {
      // The tests run left to right, so TriggerKick is reached only with the ball, a latched press
      // and a ready skill, and the cooldown starts only if it accepts. The lines after it clear
      // charge and latch in either case, so nothing is left over for the next press.
      if (OwnsBall() && kick->isToggle() && kick->IsReady() && loco->TriggerKick()) kick->TriggerCooldown();
      kick->mode = SkillVarMode::nothing;
      kick->SetCurrentValue(0.0f);
      kick->ResetTogle();
    }
    ClearPassAim();
  }

  // Sprint, on stamina: tried again every frame while held.
  if (held(inputs->Input_Stamina()) && (!stamina || !stamina->IsCritical()) && player->isOk()) {
    // A sprint that KeepMotionOnStamina ended can start again here with the button still down,
    // once stamina is no longer critical and the player is ok.
    loco->motionType = LocomotionType::soccer;
    loco->SetSpeedMultiplies(ControllerLocomotion::kSprintSpeedMultiplier);
  }
  if (released(inputs->Input_Stamina())) EndSprint();

  // Strafe, facing the ball.
  if (pressed(inputs->Input_Strafe())) {
    // Unlike the sprint, this happens on the press alone and asks for neither stamina nor isOk.
    loco->motionType = LocomotionType::strafe;
    loco->SetSpeedMultiplies(ControllerLocomotion::kSprintSpeedMultiplier);
  }
  if (released(inputs->Input_Strafe())) EndStrafe();

  // Pass: held with the ball aims at the mate most in line with the facing;
  // without the ball the press plays action two.
  if (held(inputs->Input_Pass()) && OwnsBall() && loco->inNormal()) {
    // The choice is made anew every frame the button is held, so turning the player moves the aim.
    // If no mate is in range, the earlier aim stays until it is cleared elsewhere.
    std::vector<PlayerController*> mates = GameManagerExtensions::GetPlayersNear(player.get(), kPassRange);
    if (!mates.empty()) {
      // Of mates 10 and 35 degrees off his facing, the first is chosen, even if the second is
      // nearer.
      PlayerController* target = UtilityExtensions::MinAngle(mates, player.get(), player->transform().forward());
      playerToPass = target;
      GameManager::instance->IndicatePlayer(target);
    }
  }
  if (pressed(inputs->Input_Pass()) && !OwnsBall() && loco->inNormal()) {
    // The cooldown is charged only when TriggerActionTwo accepts, so a refused action costs
    // nothing.
    if (actionTwo && actionTwo->IsReady() && loco->TriggerActionTwo()) actionTwo->TriggerCooldown();
  }
  // Without a ready pass skill and the ball the aim is dropped. It is dropped too when TriggerPass
  // refuses, as an aim left behind would hold up the automatic hand-over.
  if (released(inputs->Input_Pass())) {
    if (!pass || !pass->IsReady() || !OwnsBall()) {
      ClearPassAim();
    } else if (loco->inNormal()) {
      // The aim stays set for the pass animation.
      if (loco->TriggerPass())
        pass->TriggerCooldown();
      else
        ClearPassAim();
    }
  }

  // The flag stays up from press to release instead of for one frame.
  if (pressed(inputs->Input_Jump())) loco->jump = true;
  if (released(inputs->Input_Jump())) loco->jump = false;
}

void ManualController::ReadMotionReleases() {
  const PlayerInput* inputs = GameManagerExtensions::GetInputs(player.get());
  if (!inputs) return;
  const ControllerInputType type = GameManagerExtensions::GetInputType(player.get());
  if (ControllerInput::GetButtonUp(type, inputs->Input_Stamina())) EndSprint();
  if (ControllerInput::GetButtonUp(type, inputs->Input_Strafe())) EndStrafe();
}

// Undoes what the sprint set, speed and motion type, and turns the stamina drain back into
// regeneration.
void ManualController::EndSprint() {
  ControllerLocomotion* loco = player->Locomotion();
  loco->ResetSpeedMultiples();
  loco->motionType = LocomotionType::normal;
  if (SkillVar* stamina = PlayerSkillsExtensions::GetSkill_Stamina(player.get()))
    stamina->mode = SkillVarMode::autoRegen;
}

// Leaves stamina alone, because starting a strafe does not touch it.
void ManualController::EndStrafe() {
  ControllerLocomotion* loco = player->Locomotion();
  loco->ResetSpeedMultiples();
  loco->motionType = LocomotionType::normal;
}

void ManualController::Reflect(engine::TypeBuilder<ManualController>& b) {
  // Only these three settings are registered by name; the player, the aimed mate and the selection
  // timer are set by the code as it runs.
  b.Field("distanceToEntry", &ManualController::distanceToEntry)
      .Field("distanceToDrop", &ManualController::distanceToDrop)
      .Field("shotAssist", &ManualController::shotAssist);
}

}  // namespace football
