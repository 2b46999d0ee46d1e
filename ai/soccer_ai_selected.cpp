#include "ai/soccer_ai_selected.h"

#include "ball/ball_controller.h"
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
// Beyond this distance from the ball the presser sprints.
constexpr float kSprintDistance = 5.0f;
// A presser this far from the ball for long enough hands the selection on.
constexpr float kHandOverDistance = 3.5f;
constexpr float kHandOverSeconds = 1.5f;
}  // namespace

SoccerAISelected::SoccerAISelected(AIController* owner, PlayerController* controller)
    : SoccerAIGeneric(owner, controller) {}

bool SoccerAISelected::UpdateHandleStates() {
  if (!SoccerAIGeneric::UpdateHandleStates()) return false;
  engine::NavMeshAgent* agent = Agent();
  if (!agent || !agent->isOnNavMesh()) return false;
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
  const engine::Vec3 target = BallController::GetPosition();
  const float d = UtilityExtensions::Distance(*BallController::instance->gameObject(), *p->gameObject());

  if (d > kSprintDistance && p->isOk()) {
    const SkillVar* stamina = PlayerSkillsExtensions::GetSkill_Stamina(p);
    if (!stamina || !stamina->IsCritical())
      motionType = LocomotionType::soccer;
    else if (stamina->CurrentValue() <= 0.0f)
      motionType = LocomotionType::normal;
    // Critical but not empty: a sprint already running goes on.
  } else {
    motionType = LocomotionType::normal;
  }

  const CampTeam team = PlayerControllerExtensions::GetCampTeam(p);
  if (GameManagerExtensions::GetSelectionMode(team) == GameOptionMode::automatric &&
      GameManagerExtensions::HasPlayerOk(team) && !p->Locomotion()->isJoint()) {
    timeToSelect += engine::Time::deltaTime();
    if (timeToSelect > kHandOverSeconds && (d > kHandOverDistance || !p->isOk())) {
      PlayerController* nearest = GameManager::instance->GetPlayerNearBall(team);
      if (nearest && nearest != p) {
        GameManagerExtensions::SelectME(nearest);
        timeToSelect = 0.0f;
      }
    }
  }

  Move(target);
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
