// What the inspector draws over the world: the navigation mesh, colliders
// (green) and triggers (yellow), the agents' ways ahead and the box casts of
// the last frame (red where they hit). Lines are projected through the
// window's camera into the HUD's points; a segment behind the camera is left out.
#include <imgui.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/hud/live_editor.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"

namespace engine {
namespace {

// Draws world-space shapes as 2D lines and triangles. It keeps a reference to the camera and the
// current frame's background list, which lies behind the ImGui windows, so a pen is made for one
// drawing and not stored.
class WorldPen {
 public:
  WorldPen(const Camera& camera, Vec2 scale) : camera_(camera), scale_(scale), list_(ImGui::GetBackgroundDrawList()) {}

  // Nothing is clipped: when either end fails to project, the whole segment is dropped.
  void Line(const Vec3& a, const Vec3& b, ImU32 color, float width = 1.5f) const {
    ImVec2 pa, pb;
    if (Project(a, pa) && Project(b, pb)) list_->AddLine(pa, pb, color, width);
  }
  void Triangle(const Vec3& a, const Vec3& b, const Vec3& c, ImU32 fill) const {
    ImVec2 pa, pb, pc;
    if (Project(a, pa) && Project(b, pb) && Project(c, pc)) list_->AddTriangleFilled(pa, pb, pc, fill);
  }
  // A circle of `radius` about `centre` in the plane across `axis`.
  void Ring(const Vec3& centre, const Vec3& axis, float radius, ImU32 color) const {
    // u and w span the ring's plane. Crossing a nearly vertical axis with world up would give a
    // vector close to zero, which can't be normalized, so X is used there. For axis (1,0,0), u is
    // (0,0,1) and w is (0,-1,0).
    Vec3 u = std::fabs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, Vec3(0, 1, 0))) : Vec3(1, 0, 0);
    Vec3 w = glm::normalize(glm::cross(axis, u));
    constexpr int kSteps = 24;
    // 24 chords of 15 degrees each; the last ends at a full turn and closes the ring.
    for (int i = 0; i < kSteps; ++i) {
      const float a0 = 2.0f * math::kPi * static_cast<float>(i) / kSteps,
                  a1 = 2.0f * math::kPi * static_cast<float>(i + 1) / kSteps;
      Line(centre + (u * std::cos(a0) + w * std::sin(a0)) * radius,
           centre + (u * std::cos(a1) + w * std::sin(a1)) * radius, color);
    }
  }
  // The edges of a box of half size `half` at `centre`, turned by `rotation`.
  void Box(const Vec3& centre, const Vec3& half, const Quat& rotation, ImU32 color, float width = 1.5f) const {
    Vec3 corner[8];
    // The bits of i pick the signs: 1 for x, 2 for y, 4 for z. Corner 5 is thus +x, -y, +z.
    for (int i = 0; i < 8; ++i)
      corner[i] =
          centre + rotation * Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    // An edge joins two corners that differ in one bit. Starting only from the corner where that
    // bit is clear draws each of the 12 edges once: corner 0 starts three, corner 7 none.
    for (int i = 0; i < 8; ++i)
      for (int bit : {1, 2, 4})
        if (!(i & bit)) Line(corner[i], corner[i | bit], color, width);
  }

 private:
  bool Project(const Vec3& world, ImVec2& out) const {
    const Vec3 s = camera_.WorldToScreenPoint(world);
    if (s.z <= camera_.nearClipPlane) return false;
    out = ImVec2(s.x * scale_.x, s.y * scale_.y);
    return true;
  }
  const Camera& camera_;
  Vec2 scale_;
  ImDrawList* list_;
};

// The centre goes through the whole transform, while sizes are scaled per shape below. A collider
// of none of the three types draws nothing.
void DrawCollider(const WorldPen& pen, const Collider& c) {
  const Transform& t = c.transform();
  const ImU32 color = c.isTrigger() ? IM_COL32(255, 214, 60, 220) : IM_COL32(80, 255, 120, 200);
  const Vec3 centre = t.TransformPoint(c.center());
  const Vec3 scale = t.lossyScale();
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    pen.Box(centre, box->size() * scale * 0.5f, t.rotation(), color);
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    // A sphere stays a sphere under uneven scale by taking the largest factor, signs ignored:
    // radius 0.5 at scale (1, 2, -3) is drawn as 1.5.
    const float r = sphere->radius() * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    for (const Vec3& axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)}) pen.Ring(centre, axis, r, color);
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const float r = capsule->radius() * std::max(std::fabs(scale.x), std::fabs(scale.z));
    // Half the length of the straight part, without the round ends: height 2 and radius 0.5 at
    // scale 1 give 0.5. A capsule no taller than its diameter gets 0, and its two rings coincide.
    const float half = std::max(capsule->height() * std::fabs(scale.y) * 0.5f - r, 0.0f);
    const Vec3 up = t.rotation() * Vec3(0, 1, 0);
    pen.Ring(centre + up * half, up, r, color);
    pen.Ring(centre - up * half, up, r, color);
    const Vec3 side = t.rotation() * Vec3(r, 0, 0), front = t.rotation() * Vec3(0, 0, r);
    for (const Vec3& o : {side, -side, front, -front}) pen.Line(centre + up * half + o, centre - up * half + o, color);
  }
}

}  // namespace

void LiveEditor::DrawOverlays(const Camera& camera, Vec2 pointScale) {
  Scene* scene = engine_.scene();
  if (!scene) return;
  const WorldPen pen(camera, pointScale);
  NavigationWorld* nav = scene->system<NavigationWorld>();
  if (overlays_.navigationMesh && nav) {
    const std::vector<Vec3> tris = nav->MeshTriangles();
    const Vec3 lift(0.0f, 0.05f, 0.0f);
    // Three points make a triangle. Adding to i, rather than subtracting from the unsigned size,
    // keeps an empty list from wrapping round.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
      pen.Triangle(tris[i] + lift, tris[i + 1] + lift, tris[i + 2] + lift, IM_COL32(60, 160, 255, 50));
      pen.Line(tris[i] + lift, tris[i + 1] + lift, IM_COL32(60, 160, 255, 140), 1.0f);
      pen.Line(tris[i + 1] + lift, tris[i + 2] + lift, IM_COL32(60, 160, 255, 140), 1.0f);
      pen.Line(tris[i + 2] + lift, tris[i] + lift, IM_COL32(60, 160, 255, 140), 1.0f);
    }
  }
  if (overlays_.colliders)
    for (const Collider* c : scene->FindObjectsOfType<Collider>())
      if (c->enabled()) DrawCollider(pen, *c);
  if (overlays_.agentPaths && nav)
    for (const NavMeshAgent* a : scene->FindObjectsOfType<NavMeshAgent>()) {
      const std::vector<Vec3> way = nav->AgentPath(*a);
      for (std::size_t i = 0; i + 1 < way.size(); ++i)
        pen.Line(way[i] + Vec3(0, 0.1f, 0), way[i + 1] + Vec3(0, 0.1f, 0), IM_COL32(255, 120, 255, 220), 2.0f);
    }
  // The casts of the last frame that ran (none are made while paused).
  if (engine_.timeState().frameCount != castsFrame_) {
    castsShown_.swap(casts_);
    casts_.clear();
    castsFrame_ = engine_.timeState().frameCount;
  }
  if (overlays_.boxCasts)
    for (const Physics::BoxCastRecord& b : castsShown_) {
      const ImU32 color = b.hit ? IM_COL32(255, 70, 60, 230) : IM_COL32(230, 230, 230, 160);
      pen.Box(b.center, b.halfExtents, b.orientation, color);
      const float length = glm::length(b.direction);
      // A zero direction can't be normalized, and the negated test catches NaN as well; only the
      // starting box is drawn then.
      if (!(length > 0.0f)) continue;
      // The cap keeps a very long or infinite cast drawable. Direction (0,0,2) with distance 5
      // ends 5 along z, since the length is divided out.
      const Vec3 end = b.center + b.direction / length * std::min(b.distance, 60.0f);
      pen.Box(end, b.halfExtents, b.orientation, color, 1.0f);
      pen.Line(b.center, end, color, 1.0f);
    }
}

}  // namespace engine
