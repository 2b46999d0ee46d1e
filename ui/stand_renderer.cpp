#include "ui/stand_renderer.h"

#include <cmath>
#include <map>
#include <mutex>

#include "platform/assets/reflect.h"
#include "platform/core/gameobject.h"
#include "platform/render/mesh_builder.h"

namespace football {

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;

constexpr float kSeatWidth = 0.55f;
// The crowd texture is 32 * 8 = 256 texels wide and 8 * 12 = 96 high.
constexpr int kSpeckSeats = 32, kSpeckRows = 8, kCellW = 8, kCellH = 12;

// k picks independent values for the same seat: 0 decides whether it is taken, 1 to 3 colour the
// shirt and 4 shades the skin.
float Noise(int x, int y, int k) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(k) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Spectators as coloured specks, a body and a head a seat, on clear seats
// (premultiplied: clear is black and transparent).
std::shared_ptr<engine::Texture> Specks(float density) {
  // Shared by every stand of every engine (a picture is not changed once made).
  static std::mutex lock;
  static std::map<int, std::shared_ptr<engine::Texture>> made;
  std::lock_guard<std::mutex> guard(lock);
  int key = static_cast<int>(std::lround(std::clamp(density, 0.0f, 1.0f) * 100.0f));
  auto& t = made[key];
  if (t) return t;
  const int w = kSpeckSeats * kCellW, h = kSpeckRows * kCellH;
  engine::Pixels p{w, h, 4, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 0)};
  for (int r = 0; r < kSpeckRows; ++r)
    for (int s = 0; s < kSpeckSeats; ++s) {
      if (Noise(s, r, 0) >= static_cast<float>(key) / 100.0f) continue;
      Vec3 shirt(Noise(s, r, 1), Noise(s, r, 2), Noise(s, r, 3));
      shirt = glm::mix(shirt, Vec3(Noise(s, r, 0) * 1.2f), 0.35f);
      Vec3 skin = Vec3(0.85f, 0.66f, 0.52f) * (0.6f + 0.4f * Noise(s, r, 4));
      for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x) {
          float fx = (x + 0.5f) / kCellW, fy = 1.0f - (y + 0.5f) / kCellH;  // fy up from the seat
          bool body = std::fabs(fx - 0.5f) < 0.3f && fy < 0.7f;
          bool head = std::hypot(fx - 0.5f, (fy - 0.8f) * 1.4f) < 0.18f;
          if (!body && !head) continue;
          Vec3 c = head ? skin : shirt;
          std::uint8_t* px = &p.pixels[static_cast<std::size_t>(((r * kCellH + y) * w + s * kCellW + x) * 4)];
          for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f);
          px[3] = 255;
        }
    }
  t = std::make_shared<engine::Texture>("crowd specks", std::move(p));
  return t;
}

}  // namespace

void StandRenderer::Build(bool picture) {
  mesh_ = std::make_shared<engine::Mesh>();
  engine::MeshBuilder b(*mesh_);
  const int n = std::max(1, rows);
  const float depth = n * rowDepth, rise = n * rowHeight;
  // Concrete shows no picture: its vertices' alpha keeps the decal off.
  const Vec4 concrete(Vec3(wallColor), 0.0f);
  b.Color(concrete).FixedUv(Vec2(0.0f));
  // Stepped concrete: one block per row, each a step higher.
  for (int i = 0; i < n; ++i) {
    float top = frontHeight + (i + 1) * rowHeight;
    b.Place(Vec3(0.0f, top * 0.5f, -(i + 0.5f) * rowDepth)).Box(Vec3(length, top, rowDepth));
  }
  // Back wall, and a roof over the upper rows on columns.
  const float backTop = frontHeight + rowHeight + rise + 2.5f;
  b.Place(Vec3(0.0f, backTop * 0.5f, -depth - 0.3f)).Box(Vec3(length, backTop, 0.6f));
  if (roof) {
    const float roofDepth = depth * 0.75f + 0.6f;
    b.Color(Vec4(Vec3(wallColor) * Vec3(0.8f, 0.8f, 0.85f), 0.0f));
    b.Place(Vec3(0.0f, backTop + 0.15f, -depth - 0.6f + roofDepth * 0.5f)).Box(Vec3(length, 0.3f, roofDepth));
    b.Color(concrete);
    int columns = std::max(2, static_cast<int>(length / 25.0f) + 1);
    for (int i = 0; i < columns; ++i) {
      float x = -length * 0.5f + length * static_cast<float>(i) / (columns - 1);
      b.Place(Vec3(x, backTop * 0.5f, -depth - 0.3f)).Cylinder(0.18f, backTop, 10, false);
    }
  }
  // The seats: one slope resting on the steps' front edges, facing the field.
  const float slope = std::atan2(rise, depth), len = std::hypot(rise, depth);
  const float seatsAcross =
      picture ? length / (kSeatWidth * std::max(1, pictureSeats)) : length / (kSeatWidth * kSpeckSeats);
  const float rowsUp = picture ? static_cast<float>(n) / std::max(1, pictureRows) : static_cast<float>(n) / kSpeckRows;
  b.MappedUv().Color(Vec4(Vec3(seatColor), 1.0f));
  b.Place(Vec3(0.0f, frontHeight + rowHeight + rise * 0.5f, -depth * 0.5f),
          math::AngleAxis(slope * math::kRad2Deg - 90.0f, math::kRight));
  const Vec3 normal(0, 0, 1);
  // Seen from the field the slope's x runs right to left: u runs the other
  // way so that pictures read the right way round.
  auto v = [&](float x, float y) {
    return b.Vertex(Vec3(x * length, y * len, 0.0f), normal, Vec2((0.5f - x) * seatsAcross, (y + 0.5f) * rowsUp));
  };
  b.Quad(v(-0.5f, -0.5f), v(0.5f, -0.5f), v(0.5f, 0.5f), v(-0.5f, 0.5f));
  mesh_->Changed();
}

void StandRenderer::Collect(engine::DrawList& out, const engine::RenderView&) {
  const std::shared_ptr<engine::Material>& m = sharedMaterial();
  const bool picture = m->mainTexture() != nullptr && m->mainTexture() != specks_;
  // A material of its own (no file named one) lays its picture over the seats.
  if (m->assetPath().empty()) m->surface = engine::SurfaceKind::Decal;
  if (!picture) {
    specks_ = Specks(crowdDensity);
    m->SetTexture(engine::Material::kMainTexture, specks_);
  }
  std::vector<float> fields = {length,
                               static_cast<float>(rows),
                               rowDepth,
                               rowHeight,
                               frontHeight,
                               static_cast<float>(pictureSeats),
                               static_cast<float>(pictureRows),
                               roof ? 1.0f : 0.0f,
                               picture ? 1.0f : 0.0f};
  for (const Vec4* c : {&seatColor, &wallColor}) fields.insert(fields.end(), &(*c)[0], &(*c)[0] + 4);
  if (!mesh_ || fields != builtFrom_) {
    Build(picture);
    builtFrom_ = fields;
  }
  const engine::Transform& t = transform();
  engine::DrawItem it;
  it.mesh = mesh_;
  it.material = m;
  it.model = engine::TrsMatrix(t.position(), t.rotation(), Vec3(1.0f));
  it.castShadows = castShadows;
  it.isStatic = true;
  out.push_back(std::move(it));
}

void StandRenderer::Reflect(engine::TypeBuilder<StandRenderer>& b) {
  b.Base<engine::Renderer>()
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

}  // namespace football
