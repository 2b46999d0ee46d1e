#include "match/match_checkpoint.h"

#include "ball/ball_controller.h"
#include "match/game_manager.h"
#include "match/game_settings.h"
#include "match/match_clock.h"
#include "platform/replay/run_hash.h"
#include "player/player_controller.h"

namespace football {
namespace {

void FeedPlayer(engine::Fingerprint& f, const PlayerController* player) {
  f.Text(player ? player->gameObject()->path() : "");
}

void Feed(engine::Engine&, engine::Fingerprint& f) {
  f.Int(BallController::ScoreA).Int(BallController::ScoreB).Int(BallController::goal ? 1 : 0);
  if (const GameManager* gm = GameManager::instance.get()) {
    for (const auto* record : {&gm->teamRecord1(), &gm->teamRecord2()}) {
      f.Int(static_cast<int>(record->team)).Int(static_cast<int>(record->inputType));
      FeedPlayer(f, gm->GetSelectedPlayer(record->team));
    }
  }
  if (const BallController* ball = BallController::instance.get()) FeedPlayer(f, ball->GetMyOwner());
  if (const MatchClock* clock = MatchClock::instance.get()) f.Float(clock->elapsed()).Int(clock->finished() ? 1 : 0);
}

}  // namespace

void RegisterMatchCheckpoint() {
  engine::SetCheckpointPart("match", Feed);
  // A machine's own settings (sound, the window, the keys, the network port)
  // do not feed the match: a replay may be watched in any window, and two
  // machines playing one match each keep theirs.
  engine::SetCheckpointSettingsLeftOut(settings::IsMachineSetting);
}

}  // namespace football
