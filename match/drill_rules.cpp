/*
 * Ends a drill by comparing the running goal counters with the values Start stored, so goals made
 * before it do not count. LateUpdate tests the endings in a fixed order and hands the first that
 * holds to End, which records it and stops game time. After that ended() is true and LateUpdate
 * returns at once, so the first outcome stands.
 */
#include "match/drill_rules.h"

#include "ball/ball_controller.h"
#include "match/match_clock.h"
#include "platform/assets/reflect.h"
#include "platform/core/time.h"
#include "player/player_controller_extensions.h"

namespace football {

CampTeam DrillRules::defenders() const { return attackers == CampTeam::Team_A ? CampTeam::Team_B : CampTeam::Team_A; }

void DrillRules::Start() {
  startScore_[0] = BallController::ScoreA;
  startScore_[1] = BallController::ScoreB;
  // The drill's length, whatever match length is stored.
  if (clock) clock->matchSeconds = seconds;
}

void DrillRules::LateUpdate() {
  if (ended()) return;
  const bool attackersAreA = attackers == CampTeam::Team_A;
  const std::int32_t forA = BallController::ScoreA - startScore_[0];
  const std::int32_t forB = BallController::ScoreB - startScore_[1];
  // Goals are tested before possession and time: a goal on the frame the clock finishes still ends
  // the drill as goal. With 3 stored and a counter of 4, the difference is 1.
  if ((attackersAreA ? forA : forB) > 0) return End(DrillOutcome::goal);
  if ((attackersAreA ? forB : forA) > 0) return End(DrillOutcome::conceded);
  if (PlayerController* owner = BallController::GetOwner())
    if (PlayerControllerExtensions::GetCampTeam(owner) == defenders()) return End(DrillOutcome::lost);
  if (clock && clock->finished()) End(DrillOutcome::timeUp);
}

void DrillRules::End(DrillOutcome how) {
  outcome_ = how;
  engine::Time::setTimeScale(0.0f);
}

void DrillRules::Reflect(engine::TypeBuilder<DrillRules>& b) {
  b.Field("clock", &DrillRules::clock)
      .Field("attackers", &DrillRules::attackers)
      .Field("seconds", &DrillRules::seconds)
      .Validate([](const DrillRules& d, engine::LoadContext& ctx) {
        if (!d.clock) ctx.Error("DrillRules needs the match clock (\"clock\")");
        if (d.attackers != CampTeam::Team_A && d.attackers != CampTeam::Team_B)
          ctx.Error("attackers must be Team_A or Team_B");
        // Negating the whole range also refuses NaN, for which both comparisons are false.
        if (!(d.seconds > 0.0f && d.seconds <= 3600.0f)) ctx.Error("seconds must be above 0 and at most 3600");
      });
}

}  // namespace football
