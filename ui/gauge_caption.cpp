/*
 * Each update picks one of two captions by asking whether the component's team has the ball, and
 * writes its words into the text element, if one is set.
 */
#include "ui/gauge_caption.h"

#include "ball/ball_controller.h"
#include "platform/assets/reflect.h"
#include "platform/ui/ui_components.h"

namespace football {

void GaugeCaption::Update() {
  if (text) text->text = BallControllerExtensions::IsMyBall(team) ? withBall.Words() : withoutBall.Words();
}

void GaugeCaption::Reflect(engine::TypeBuilder<GaugeCaption>& b) {
  b.Field("team", &GaugeCaption::team)
      .Field("text", &GaugeCaption::text)
      .Field("withBall", &GaugeCaption::withBall)
      .Field("withoutBall", &GaugeCaption::withoutBall);
}

}  // namespace football
