#include "ai/soccer_ai_selected.h"

#include "ai/ai_controller.h"

#include "ball/ball_controller.h"
#include "duels/tug_of_war.h"
#include "match/camp_position.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "player/controller_locomotion.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

namespace football {

namespace {
// An opponent this far in front of the presser (past the probe's start box)
// gets action two.
constexpr float kActionTwoReach = 0.2f;
// A carrier this close is grabbed.
constexpr float kHoldReach = 1.5f;

bool Ready(const SkillVar* s) { return s && s->IsReady(); }
}  // namespace

SoccerAISelected::SoccerAISelected(AIController* owner, PlayerController* controller)
    : SoccerAIGeneric(owner, controller) {}

bool SoccerAISelected::UpdateHandleStates() {
  if (!SoccerAIGeneric::UpdateHandleStates()) return false;
  engine::NavMeshAgent* agent = Agent();
  if (!agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh()) return false;
  aiState = SoccerAIState::followBall;
  Handle_FollowBallState();
  return true;
}

void SoccerAISelected::Handle_FollowBallState() {
  PlayerController* p = Player();
  if (BallControllerExtensions::IsMyBall(p) || !GameManagerExtensions::IsSelected(p)) {
    Stop();
    aiState = SoccerAIState::nothing;
    return;
  }
  // He looks where the ball is every `pressReaction` seconds (every frame at 0).
  sinceLook_ += engine::Time::deltaTime();
  if (sinceLook_ >= Owner()->rules.pressReaction || !looked_) {
    seen_ = BallController::GetPosition();
    sinceLook_ = 0.0f;
    looked_ = true;
  }
  engine::Vec3 target = seen_;
  const float d = UtilityExtensions::Distance(*BallController::instance->gameObject(), *p->gameObject());
  ChooseMotion(d);
  const AIRules& rules = Owner()->rules;
  if (rules.pressTackles) Tackle(target);
  // Standing off an opposing carrier: he closes him down to this far and no nearer.
  PlayerController* owner = BallController::GetOwner();
  if (rules.pressStandOff > 0.0f && owner && !PlayerControllerExtensions::IsMyTeaM(owner, p)) {
    engine::Vec3 away = p->transform().position() - target;
    away.y = 0.0f;
    const float length = engine::math::Length(away);
    if (length > 1e-3f) target += away * (rules.pressStandOff / length);
  }
  HandOver(d);
  SetDestination(target);
  SteerByAgent();
}

void SoccerAISelected::ChooseMotion(float ballDistance) {
  if (ballDistance > Owner()->rules.pressSprintDistance && Player()->isOk())
    SprintOnStamina();
  else
    motionType = LocomotionType::normal;
}

void SoccerAISelected::Tackle(engine::Vec3& target) {
  PlayerController* p = Player();
  ControllerLocomotion* loco = Locomotion();
  const CampTeam opponents = CampPositionExtensions::Enemy(PlayerControllerExtensions::GetCampTeam(p));
  PlayerController* ahead = nullptr;
  if (Ready(PlayerSkillsExtensions::GetSkill_BasicActionTwo(p)) && !loco->isJoint() &&
      p->IsHitForwad(kActionTwoReach, ahead, opponents))
    ArmActionTwoMove(&ControllerLocomotion::TriggerActionTwo);

  SkillVar* hold = PlayerSkillsExtensions::GetSkill_BasicActionOne(p);
  // The hold is tried only when action two is not ready at this point. The return below keeps a
  // player who holds nobody out of the release step.
  if (!Ready(PlayerSkillsExtensions::GetSkill_BasicActionTwo(p)) && Ready(hold) && !loco->isJoint()) {
    // Grab a carrier in reach; the tug of war joins him once the hold animation plays.
    if (PlayerController* e = GameManagerExtensions::GetEnemyNear(p)) {
      if (UtilityExtensions::Distance(e, p) <= kHoldReach && BallControllerExtensions::IsMyBall(e))
        loco->SetHoldTugAnimator();
      else
        loco->ResetHoldTugAnimator();
    }
    return;
  }
  if (!loco->isJoint()) return;
  // Holding: drag him toward the other goal until the meter is full or he loses the ball.
  loco->ResetHoldTugAnimator();
  if (engine::Transform* goal = GameManagerExtensions::GetEnemyGoalPosition(p)) target = goal->position();
  // Either reason ends the hold: a full meter while he still has the ball, or a lost ball with the
  // meter half empty. The joint is removed even when there is no hold skill to reset.
  if ((hold && hold->IsMax()) || !BallControllerExtensions::IsMyBall(loco->JoitedPlayer())) {
    if (hold) {
      hold->TriggerCooldown();
      hold->SetCurrentValue(0.0f);
    }
    if (TugOfWar* tug = PlayerControllerExtensions::GetTugOfWar(p)) tug->RemoveJoint();
  }
}

void SoccerAISelected::HandOver(float ballDistance) {
  PlayerController* p = Player();
  const CampTeam team = PlayerControllerExtensions::GetCampTeam(p);
  if (GameManagerExtensions::GetSelectionMode(team) != GameOptionMode::automatric ||
      !GameManagerExtensions::HasPlayerOk(team) || p->Locomotion()->isJoint())
    return;
  timeToSelect += engine::Time::deltaTime();
  if (!GameManagerExtensions::HandOverDue(timeToSelect, ballDistance, p->isOk())) return;
  PlayerController* nearest = GameManager::instance->GetPlayerNearBall(team);
  // A keeper who stays in goal does not take over the press.
  if (nearest && PlayerControllerExtensions::KeepsGoal(nearest))
    nearest = GameManager::instance->GetOutfielderNearBall(team);
  if (nearest && nearest != p) {
    GameManagerExtensions::SelectME(nearest);
    timeToSelect = 0.0f;
  }
}

void SoccerAISelected::Handlle_NothingState() {
  PlayerController* p = Player();
  if (BallControllerExtensions::IsMyBall(p) || !GameManagerExtensions::IsSelected(p)) {
    timeToSelect = 0.0f;
    Stop();
  } else {
    aiState = SoccerAIState::followBall;
  }
}

}  // namespace football
