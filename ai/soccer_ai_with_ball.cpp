#include "ai/soccer_ai_with_ball.h"

#include "ball/ball_controller.h"
#include "match/game_manager_extensions.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "player/controller_locomotion.h"
#include "player/player_animator_events.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

namespace football {

namespace {
// The carrier re-aims at the goal at most this often, unless he arrives first.
constexpr float kGoalReaimSeconds = 1.5f;
// An opposing presser this close makes the carrier sprint.
constexpr float kSprintFromPresser = 5.5f;
}  // namespace

SoccerAIwithBall::SoccerAIwithBall(AIController* owner, PlayerController* controller)
    : SoccerAIGeneric(owner, controller) {
  SubscribePassFinish(true);
}

SoccerAIwithBall::~SoccerAIwithBall() { SubscribePassFinish(false); }

void SoccerAIwithBall::SubscribePassFinish(bool add) {
  PlayerController* p = Player();
  PlayerAnimatorEvents* relay = p ? PlayerControllerExtensions::GetAnimatorEvents(p) : nullptr;
  if (!relay) return;
  auto handler = PlayerAnimatorEvents::EvntAnimatorArgs::Of<&SoccerAIwithBall::OnPassFinish>(this);
  if (add)
    relay->OnPassFinish += handler;
  else
    relay->OnPassFinish -= handler;
}

bool SoccerAIwithBall::UpdateHandleStates() {
  if (!SoccerAIGeneric::UpdateHandleStates()) return false;
  engine::NavMeshAgent* agent = Agent();
  if (!agent || !agent->isOnNavMesh()) return false;
  Handlle_NothingState();
  return true;
}

void SoccerAIwithBall::Handlle_NothingState() {
  PlayerController* p = Player();
  if (!BallControllerExtensions::IsMyBall(p)) {
    aiState = SoccerAIState::nothing;
    return;
  }
  engine::Transform* goal = GameManagerExtensions::GetEnemyGoalPosition(p);
  PlayerController* e = GameManagerExtensions::GetEnemyNear(p);
  const float dt = engine::Time::deltaTime();
  timeToDrible += dt;
  timeToGoal += dt;

  // Away from the opposing presser at a sprint, while stamina lasts.
  const bool pressed = e && UtilityExtensions::Distance(e, p) <= kSprintFromPresser &&
                       GameManagerExtensions::IsSelected(e) && p->isOk();
  if (!pressed) {
    motionType = LocomotionType::normal;
  } else {
    const SkillVar* stamina = PlayerSkillsExtensions::GetSkill_Stamina(p);
    if (!stamina || !stamina->IsCritical())
      motionType = LocomotionType::soccer;
    else if (stamina->CurrentValue() <= 0.0f)
      motionType = LocomotionType::normal;
    // Critical but not empty: a sprint already running goes on.
  }

  inGoalDir = true;
  if (goal && (Locomotion()->IsAgentDone() || timeToGoal >= kGoalReaimSeconds)) {
    toGo = goal->position();
    timeToGoal = 0.0f;
  }
  Move(toGo);
}

}  // namespace football
