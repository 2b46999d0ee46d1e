/*
 * Rebuilds the label's text from the two static counters of BallController on each update,
 * skipping the write when no text is set.
 */
#include "match/score.h"

#include "ball/ball_controller.h"
#include "platform/assets/reflect.h"
#include "platform/ui/ui_components.h"

namespace football {

std::string Score::Label() {
  return std::to_string(BallController::ScoreA) + " " + std::to_string(BallController::ScoreB);
}

void Score::Update() {
  if (text) text->text = Label();
}

void Score::Reflect(engine::TypeBuilder<Score>& b) { b.Field("text", &Score::text); }

}  // namespace football
