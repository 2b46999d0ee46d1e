#pragma once
// Drawables of a sports ground: the pitch with its markings, a goal with
// posts, crossbar and net, and a stand of seats. They are drawing primitives
// with sizes only.
#include "platform/render/renderer.h"

namespace engine {

template <class T>
class TypeBuilder;

// A grass field lying on its object's ground plane. The length runs along the
// object's forward (z), the width along its right (x); the centre spot is at
// the object's origin. `margin` of grass surrounds the lines.
class PitchRenderer : public Renderer {
 public:
  float length = 105.0f;
  float width = 68.0f;
  float margin = 6.0f;
  Vec4 grassColor{0.23f, 0.52f, 0.20f, 1.0f};
  Vec4 grassColorAlt{0.27f, 0.58f, 0.23f, 1.0f};  // mowing stripes
  int stripes = 18;                                 // across the length, inside the lines
  Vec4 lineColor{0.95f, 0.95f, 0.95f, 1.0f};
  float lineWidth = 0.12f;
  float centreCircleRadius = 9.15f;
  float penaltyAreaDepth = 16.5f;
  float penaltyAreaWidth = 40.32f;
  float goalAreaDepth = 5.5f;
  float goalAreaWidth = 18.32f;
  float penaltySpotDistance = 11.0f;
  float cornerArcRadius = 1.0f;

  PitchRenderer() { castShadows = false; }
  static void Reflect(TypeBuilder<PitchRenderer>& b);
};

// A goal standing on its object's ground plane: the middle of the goal line
// between the posts at the origin, the mouth facing the object's forward, the
// net reaching back along -z.
class GoalRenderer : public Renderer {
 public:
  float width = 7.32f;   // between the inner sides of the posts
  float height = 2.44f;  // up to the underside of the crossbar
  float depth = 2.0f;    // of the net at the ground
  float postRadius = 0.06f;
  Vec4 postColor{0.97f, 0.97f, 0.97f, 1.0f};
  Vec4 netColor{0.82f, 0.82f, 0.85f, 1.0f};
  float netMesh = 0.12f;  // size of a net hole

  static void Reflect(TypeBuilder<GoalRenderer>& b);
};

// A stand of seat rows: the front edge along the object's x axis at the
// origin, facing forward (z) toward the field, rising row by row backward.
class StandRenderer : public Renderer {
 public:
  float length = 100.0f;
  int rows = 14;
  float rowDepth = 0.85f;
  float rowHeight = 0.42f;
  float frontHeight = 1.1f;  // wall under the first row
  Vec4 seatColor{0.16f, 0.30f, 0.62f, 1.0f};
  Vec4 wallColor{0.55f, 0.56f, 0.58f, 1.0f};
  // Spectators on the seats (coloured specks), or the material's main texture
  // when it has one: a picture of `pictureSeats` seats by `pictureRows` rows,
  // repeated over the stand, whose transparent parts show the seat colour.
  float crowdDensity = 0.75f;
  int pictureSeats = 32;
  int pictureRows = 8;
  bool roof = true;

  StandRenderer() { castShadows = false; }
  static void Reflect(TypeBuilder<StandRenderer>& b);
};

}  // namespace engine
