/*
 * Builds the draw items of the pitch, the goals and the stands. A pitch is one plane whose line
 * markings come from a mask texture, made once per set of dimensions and owned by the cache; goals
 * and stands are put together from limbs, boxes and quads. Parts are placed by the transform's
 * position and rotation alone, so its scale has no effect here. Goals and stands both extend
 * backward along local -z.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/gameobject.h"
#include "platform/render/gl/collectors.h"
#include "platform/render/venue_renderers.h"

namespace engine::gl {

// Needs the GL context that made the textures to be current still.
PitchMaskCache::~PitchMaskCache() {
  for (auto& e : entries_) glDeleteTextures(1, &e.texture);
}

// Searches the stored entries and builds a mask only on a miss. The reference points into the
// vector, so a later miss may move the entries and leave it dangling: use it before calling Get
// again, as CollectPitch does. Entries stay until the cache is destroyed, so changing a pitch's
// dimensions adds a texture and does not replace one.
const PitchMaskCache::Entry& PitchMaskCache::Get(const PitchDims& dims) {
  for (const auto& e : entries_)
    if (e.dims == dims) return e;
  PitchLineMask mask = BuildPitchLineMask(dims);
  Entry e;
  e.dims = dims;
  e.rect = Vec4(mask.minX, mask.minZ, mask.sizeX, mask.sizeZ);
  glGenTextures(1, &e.texture);
  glBindTexture(GL_TEXTURE_2D, e.texture);
  // Mask rows are packed one byte per pixel; GL's default alignment of 4 would skew any width that
  // is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, mask.width, mask.height, 0, GL_RED, GL_UNSIGNED_BYTE, mask.coverage.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  entries_.push_back(e);
  return entries_.back();
}

void CollectPitch(PitchRenderer& r, DrawList& out, CollectContext& ctx) {
  const Transform& t = r.transform();
  PitchDims d;
  d.length = r.length;
  d.width = r.width;
  d.lineWidth = r.lineWidth;
  d.centreCircleRadius = r.centreCircleRadius;
  d.penaltyAreaDepth = r.penaltyAreaDepth;
  d.penaltyAreaWidth = r.penaltyAreaWidth;
  d.goalAreaDepth = r.goalAreaDepth;
  d.goalAreaWidth = r.goalAreaWidth;
  d.penaltySpotDistance = r.penaltySpotDistance;
  d.cornerArcRadius = r.cornerArcRadius;
  const PitchMaskCache::Entry& mask = ctx.pitchMasks.Get(d);

  DrawItem it;
  it.mesh = MeshId::Plane;
  // The margin is added on both sides: a width of 68 with a margin of 4 gives a plane 76 wide.
  Vec3 size(r.width + 2.0f * r.margin, 1.0f, r.length + 2.0f * r.margin);
  it.model = Trs(t.position(), t.rotation(), size);
  it.localScale = size;
  it.pattern = shaders::kPatternGrass;
  it.color = r.grassColor;
  it.color2 = r.grassColorAlt;
  it.color3 = r.lineColor;
  // A length of 105 with 15 stripes gives bands of 7; a count of zero or less is taken as one,
  // which avoids dividing by zero.
  float stripe = r.length / static_cast<float>(std::max(1, r.stripes));
  it.params = Vec4(size.x * 0.5f, r.length * 0.5f, stripe, 0.0f);
  it.params2 = mask.rect;
  it.mask = mask.texture;
  it.castShadow = false;
  out.push_back(it);
}

void CollectGoal(GoalRenderer& r, DrawList& out, CollectContext& /*ctx*/) {
  const Transform& t = r.transform();
  const Quat rot = t.rotation();
  auto at = [&](float x, float y, float z) { return t.position() + rot * Vec3(x, y, z); };
  // Post and bar centre lines lie one radius outside the opening, so the clear space between them
  // keeps the full width and height. Width 7.32 and radius 0.06 put the posts at 3.72 either side,
  // their inner faces at 3.66.
  const float pr = r.postRadius, hw = r.width * 0.5f + pr, top = r.height + pr;

  // Posts and crossbar.
  for (float side : {-1.0f, 1.0f}) {
    DrawItem post = Limb(at(side * hw, 0.0f, 0.0f), at(side * hw, top, 0.0f), pr, r.postColor);
    post.castShadow = r.castShadows;
    out.push_back(post);
  }
  DrawItem bar = Limb(at(-hw, top, 0.0f), at(hw, top, 0.0f), pr, r.postColor);
  bar.castShadow = r.castShadows;
  out.push_back(bar);
  // Thin supports at the back of the net.
  const float sr = pr * 0.4f, d = r.depth;
  for (float side : {-1.0f, 1.0f}) {
    out.push_back(Limb(at(side * hw, top, 0.0f), at(side * hw, top, -d), sr, r.postColor));
    out.push_back(Limb(at(side * hw, top, -d), at(side * hw, 0.0f, -d), sr, r.postColor));
  }
  out.push_back(Limb(at(-hw, top, -d), at(hw, top, -d), sr, r.postColor));
  // Covers the supports just added, two per side and one across the back; the 5 must change with
  // their number.
  for (auto i = out.end() - 5; i != out.end(); ++i) i->castShadow = false;

  // The net: roof, back and sides, strands drawn by the shader.
  auto net = [&](const Vec3& center, const Quat& q, float w, float h) {
    DrawItem n;
    n.mesh = MeshId::Quad;
    n.model = Trs(center, q, Vec3(w, h, 1.0f));
    n.pattern = shaders::kPatternNet;
    // The shader gets the panel's size along with netMesh, which is held to at least 0.02 so that
    // zero never reaches it.
    n.params = Vec4(w, h, std::max(r.netMesh, 0.02f), 0.0f);
    n.color = r.netColor;
    n.doubleSided = true;
    n.castShadow = false;
    out.push_back(n);
  };
  const float w = 2.0f * hw, h = top;
  net(at(0.0f, h * 0.5f, -d), rot, w, h);
  // Tipped a quarter turn to lie flat, so the quad's height runs along the goal's depth.
  net(at(0.0f, h, -d * 0.5f), rot * math::AngleAxis(90.0f, math::kRight), w, d);
  // Turned about the vertical, so here the quad's width runs along the depth.
  for (float side : {-1.0f, 1.0f})
    net(at(side * hw, h * 0.5f, -d * 0.5f), rot * math::AngleAxis(90.0f, math::kUp), d, h);
}

void CollectStand(StandRenderer& r, DrawList& out, CollectContext& ctx) {
  const Transform& t = r.transform();
  const Quat rot = t.rotation();
  auto at = [&](float x, float y, float z) { return t.position() + rot * Vec3(x, y, z); };
  const int rows = std::max(1, r.rows);
  const float depth = rows * r.rowDepth;
  const float rise = rows * r.rowHeight;

  // Stepped concrete: one block per row, each a step higher.
  for (int i = 0; i < rows; ++i) {
    float top = r.frontHeight + (i + 1) * r.rowHeight;
    DrawItem step;
    step.mesh = MeshId::Box;
    // Each block reaches from the ground to its own top, hence the centre at half that height.
    // With frontHeight 1 and rowHeight 0.4 the tops are 1.4, 1.8 and so on.
    step.model = Trs(at(0.0f, top * 0.5f, -(i + 0.5f) * r.rowDepth), rot, Vec3(r.length, top, r.rowDepth));
    step.color = r.wallColor;
    step.castShadow = r.castShadows;
    out.push_back(step);
  }
  // Seats and spectators as one slope resting on the front edges of the steps,
  // its face toward the field (the quad's up running up the slope).
  DrawItem seats;
  seats.mesh = MeshId::Quad;
  float slope = std::atan2(rise, depth);
  float len = std::hypot(rise, depth);
  // At -90 degrees the quad would lie flat and at 0 stand upright, so the slope is added to -90: a
  // rise equal to the depth gives 45 - 90 = -45.
  Quat tilt = rot * math::AngleAxis(slope * math::kRad2Deg - 90.0f, math::kRight);
  seats.model = Trs(at(0.0f, r.frontHeight + r.rowHeight + rise * 0.5f, -depth * 0.5f), tilt,
                    Vec3(r.length, len, 1.0f));
  seats.pattern = shaders::kPatternCrowd;
  // Seen from the field the quad's x runs right to left: a negative repeat
  // keeps pictures the right way round.
  constexpr float kSeatWidth = 0.55f;
  // Repeats across, repeats up and how full the stand is: a length of 55 makes 100 seats across,
  // one repeat per row upward.
  seats.params = Vec4(-r.length / kSeatWidth, static_cast<float>(rows), std::clamp(r.crowdDensity, 0.0f, 1.0f), 0.0f);
  seats.color = r.seatColor;
  seats.texture = MaterialTexture(r, ctx);
  // A picture spans pictureSeats by pictureRows: 100 seats with 20 per picture repeat it 5 times.
  // The third value becomes 1, so crowdDensity no longer counts.
  if (seats.texture)
    seats.params = Vec4(-r.length / (kSeatWidth * static_cast<float>(std::max(1, r.pictureSeats))),
                        static_cast<float>(rows) / static_cast<float>(std::max(1, r.pictureRows)), 1.0f, 0.0f);
  seats.castShadow = false;
  out.push_back(seats);
  // Back wall and a roof over the upper rows.
  const float backTop = r.frontHeight + r.rowHeight + rise + 2.5f;
  DrawItem wall;
  wall.mesh = MeshId::Box;
  // The wall is 0.6 thick, so a centre 0.3 behind the last row makes its front face meet that row.
  wall.model = Trs(at(0.0f, backTop * 0.5f, -depth - 0.3f), rot, Vec3(r.length, backTop, 0.6f));
  wall.color = r.wallColor;
  wall.castShadow = r.castShadows;
  out.push_back(wall);
  if (r.roof) {
    // Runs from the wall's back face over the rear three quarters of the rows: a depth of 20 gives
    // 15.6, from z -20.6 to -5.
    const float roofDepth = depth * 0.75f + 0.6f;
    DrawItem roof;
    roof.mesh = MeshId::Box;
    roof.model = Trs(at(0.0f, backTop + 0.15f, -depth - 0.6f + roofDepth * 0.5f), rot, Vec3(r.length, 0.3f, roofDepth));
    roof.color = r.wallColor * Vec4(0.8f, 0.8f, 0.85f, 1.0f);
    roof.castShadow = r.castShadows;
    out.push_back(roof);
    // One column per full 25 of length plus one, so 100 gives 5, standing 25 apart. At least two
    // keeps the divisor columns - 1 above zero.
    int columns = std::max(2, static_cast<int>(r.length / 25.0f) + 1);
    for (int i = 0; i < columns; ++i) {
      float x = -r.length * 0.5f + r.length * static_cast<float>(i) / (columns - 1);
      out.push_back(Limb(at(x, 0.0f, -depth - 0.3f), at(x, backTop, -depth - 0.3f), 0.18f, r.wallColor));
      out.back().castShadow = false;
    }
  }
}

}  // namespace engine::gl
