/*
 * Describes the fields of the three ground drawables to the type builder, pairing a name with the
 * member that holds the value. Each list starts from the Renderer base, whose own Reflect names
 * castShadows and material, so those two are not repeated.
 */
#include "platform/render/venue_renderers.h"

#include "platform/assets/reflect.h"

namespace engine {

// The default markings fit the goal's default width of 7.32: 7.32 + 2 * 16.5 = 40.32 for the
// penalty area and 7.32 + 2 * 5.5 = 18.32 for the goal area. The fields are independent, so
// changing a depth leaves the matching width as it was.
void PitchRenderer::Reflect(TypeBuilder<PitchRenderer>& b) {
  b.Base<Renderer>()
      .Field("length", &PitchRenderer::length)
      .Field("width", &PitchRenderer::width)
      .Field("margin", &PitchRenderer::margin)
      .Field("grassColor", &PitchRenderer::grassColor)
      .Field("grassColorAlt", &PitchRenderer::grassColorAlt)
      .Field("stripes", &PitchRenderer::stripes)
      .Field("lineColor", &PitchRenderer::lineColor)
      .Field("lineWidth", &PitchRenderer::lineWidth)
      .Field("centreCircleRadius", &PitchRenderer::centreCircleRadius)
      .Field("penaltyAreaDepth", &PitchRenderer::penaltyAreaDepth)
      .Field("penaltyAreaWidth", &PitchRenderer::penaltyAreaWidth)
      .Field("goalAreaDepth", &PitchRenderer::goalAreaDepth)
      .Field("goalAreaWidth", &PitchRenderer::goalAreaWidth)
      .Field("penaltySpotDistance", &PitchRenderer::penaltySpotDistance)
      .Field("cornerArcRadius", &PitchRenderer::cornerArcRadius);
}

void GoalRenderer::Reflect(TypeBuilder<GoalRenderer>& b) {
  b.Base<Renderer>()
      .Field("width", &GoalRenderer::width)
      .Field("height", &GoalRenderer::height)
      .Field("depth", &GoalRenderer::depth)
      .Field("postRadius", &GoalRenderer::postRadius)
      .Field("postColor", &GoalRenderer::postColor)
      .Field("netColor", &GoalRenderer::netColor)
      .Field("netMesh", &GoalRenderer::netMesh);
}

// Depth follows from two fields: the default 14 rows of 0.85 reach 11.9 back.
void StandRenderer::Reflect(TypeBuilder<StandRenderer>& b) {
  b.Base<Renderer>()
      .Field("length", &StandRenderer::length)
      .Field("rows", &StandRenderer::rows)
      .Field("rowDepth", &StandRenderer::rowDepth)
      .Field("rowHeight", &StandRenderer::rowHeight)
      .Field("frontHeight", &StandRenderer::frontHeight)
      .Field("seatColor", &StandRenderer::seatColor)
      .Field("wallColor", &StandRenderer::wallColor)
      .Field("crowdDensity", &StandRenderer::crowdDensity)
      .Field("pictureSeats", &StandRenderer::pictureSeats)
      .Field("pictureRows", &StandRenderer::pictureRows)
      .Field("roof", &StandRenderer::roof);
}

}  // namespace engine
