/*
 * Builds a goal as two meshes, the solid frame and the net, and hands both to the draw list with
 * one shared material. Collect drives it: it compares the current dimensions and colours with
 * those of the last build, calls Build when they differ or no mesh exists yet, then adds both
 * items. The net's fading is chosen for each view, so moving the camera rebuilds nothing.
 */
#include "ui/goal_renderer.h"

#include <cmath>

#include "platform/assets/reflect.h"
#include "platform/core/gameobject.h"
#include "platform/render/mesh_builder.h"

namespace football {

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;

// One hole of the net framed by strands: white strands, clear holes.
constexpr int kNetSide = 16;
constexpr float kStrand = 3.0f / kNetSide;  // of a hole's width
// Centre of the first texel, (0.03125, 0.03125), which is strand and so opaque white. The frame's
// vertices sample it, which lets the bars share the net's material and still look solid.
const Vec2 kOnStrand{0.5f / kNetSide, 0.5f / kNetSide};

std::shared_ptr<engine::Material> NetMaterial() {
  static std::shared_ptr<engine::Material> m = [] {
    engine::Pixels p{kNetSide, kNetSide, 4, {}};
    p.pixels.resize(kNetSide * kNetSide * 4);
    for (int y = 0; y < kNetSide; ++y)
      for (int x = 0; x < kNetSide; ++x) {
        // 3/16 of 16 is 3, so texels 0 to 2 of each row and column are strand; the next hole's
        // strands close the other two sides when the picture repeats.
        bool strand = x < kStrand * kNetSide || y < kStrand * kNetSide;
        std::uint8_t* px = &p.pixels[static_cast<std::size_t>(y * kNetSide + x) * 4];
        px[0] = px[1] = px[2] = px[3] = strand ? 255 : 0;
      }
    auto mat = std::make_shared<engine::Material>();
    mat->surface = engine::SurfaceKind::Dithered;
    mat->doubleSided = true;
    mat->SetTexture(engine::Material::kMainTexture,
                    std::make_shared<engine::Texture>("goal net", std::move(p), engine::Sampling{true, false}));
    return mat;
  }();
  return m;
}

// A cylinder from a to b.
void Bar(engine::MeshBuilder& b, const Vec3& a, const Vec3& c, float radius) {
  Vec3 d = c - a;
  float len = glm::length(d);
  // Too short a bar has no usable direction, and dividing by a zero length would break the
  // rotation.
  if (len < 1e-5f) return;
  b.Place((a + c) * 0.5f, glm::rotation(Vec3(0, 1, 0), d / len));
  b.Cylinder(radius, len, 12);
}

}  // namespace

void GoalRenderer::Build() {
  // Centre lines of the posts and crossbar, set out by one radius so that the opening keeps its
  // size: by default hw is 3.66 + 0.06 = 3.72 and top is 2.44 + 0.06 = 2.50.
  const float pr = postRadius, hw = width * 0.5f + pr, top = height + pr, d = depth;
  frame_ = std::make_shared<engine::Mesh>();
  {
    engine::MeshBuilder b(*frame_);
    b.FixedUv(kOnStrand).Color(postColor);
    for (float side : {-1.0f, 1.0f}) Bar(b, Vec3(side * hw, 0.0f, 0.0f), Vec3(side * hw, top, 0.0f), pr);
    Bar(b, Vec3(-hw - pr, top, 0.0f), Vec3(hw + pr, top, 0.0f), pr);
    // Thin supports at the back of the net.
    const float sr = pr * 0.4f;
    for (float side : {-1.0f, 1.0f}) {
      Bar(b, Vec3(side * hw, top, 0.0f), Vec3(side * hw, top, -d), sr);
      Bar(b, Vec3(side * hw, top, -d), Vec3(side * hw, 0.0f, -d), sr);
    }
    Bar(b, Vec3(-hw, top, -d), Vec3(hw, top, -d), sr);
  }
  frame_->Changed();

  // Roof, back and sides, the picture repeating once a hole.
  net_ = std::make_shared<engine::Mesh>();
  {
    engine::MeshBuilder b(*net_);
    b.Color(netColor);
    // The floor keeps a zero or negative hole size out of the division below.
    const float mesh = std::max(netMesh, 0.02f);
    auto panel = [&](const Vec3& centre, const engine::Quat& q, float w, float h) {
      b.Place(centre, q);
      const Vec3 n(0, 0, 1);
      auto v = [&](float x, float y) {
        // Texture coordinates count holes: the back is 7.44 wide by default, so with holes of 0.12
        // u runs from 0 to 62.
        return b.Vertex(Vec3(x * w, y * h, 0.0f), n, Vec2((x + 0.5f) * w, (y + 0.5f) * h) / mesh);
      };
      b.Quad(v(-0.5f, -0.5f), v(0.5f, -0.5f), v(0.5f, 0.5f), v(-0.5f, 0.5f));
    };
    const float w = 2.0f * hw, h = top;
    panel(Vec3(0.0f, h * 0.5f, -d), math::kIdentity, w, h);
    panel(Vec3(0.0f, h, -d * 0.5f), math::AngleAxis(90.0f, math::kRight), w, d);
    for (float side : {-1.0f, 1.0f})
      panel(Vec3(side * hw, h * 0.5f, -d * 0.5f), math::AngleAxis(90.0f, math::kUp), d, h);
  }
  net_->Changed();
}

bool GoalRenderer::SeenFromBehind(const engine::Vec3& cameraPosition) const {
  const Vec3 local = transform().InverseTransformPoint(cameraPosition);
  return local.z < -depth;
}

void GoalRenderer::Collect(engine::DrawList& out, const engine::RenderView& view) {
  // netFromBehind is left out because it only changes the draw item, not the meshes.
  std::vector<float> fields = {width, height, depth, postRadius, netMesh};
  for (const Vec4* c : {&postColor, &netColor}) fields.insert(fields.end(), &(*c)[0], &(*c)[0] + 4);
  if (!frame_ || fields != builtFrom_) {
    Build();
    builtFrom_ = fields;
  }
  const engine::Transform& t = transform();
  engine::DrawItem it;
  it.material = NetMaterial();
  it.model = engine::TrsMatrix(t.position(), t.rotation(), Vec3(1.0f));
  it.isStatic = true;
  it.mesh = frame_;
  it.castShadows = castShadows;
  out.push_back(it);
  // The list holds its own copy of the frame's item, so this one is reused and the net keeps its
  // material and matrix.
  it.mesh = net_;
  it.castShadows = false;
  // Seen through its back, the net would hide the goal mouth and the play
  // in front of it: it thins to a trace of itself.
  if (SeenFromBehind(view.cameraPosition)) {
    it.color = Vec4(1.0f, 1.0f, 1.0f, netFromBehind);
    it.isStatic = false;
  }
  out.push_back(std::move(it));
}

void GoalRenderer::Reflect(engine::TypeBuilder<GoalRenderer>& b) {
  b.Base<engine::Renderer>()
      .Field("width", &GoalRenderer::width)
      .Field("height", &GoalRenderer::height)
      .Field("depth", &GoalRenderer::depth)
      .Field("postRadius", &GoalRenderer::postRadius)
      .Field("postColor", &GoalRenderer::postColor)
      .Field("netColor", &GoalRenderer::netColor)
      .Field("netMesh", &GoalRenderer::netMesh)
      .Field("netFromBehind", &GoalRenderer::netFromBehind);
}

}  // namespace football
