/*
 * Builds meshes from simple shapes and binds them to skeletons. The shape methods work in local
 * space and send each point through Vertex(), which applies the current placement, colour, slot
 * and fixed uv; Triangle() then sets the winding from the vertex normals, so these have to be
 * right before faces are added. Round shapes repeat their first column at the end, slices + 1
 * vertices a ring, so that u can reach 1 at the seam. AddBackFaces() and SkinToNearestBones() edit
 * an existing mesh and leave the call to Changed() to the caller.
 */
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/skeleton.h"

namespace engine {

namespace {
constexpr float kTwoPi = 2.0f * math::kPi;
}

// Scale acts first, then rotation, then the move. The new placement replaces the old one and does
// not stack on it. Each scale must be non-zero, as the normal matrix needs an inverse.
MeshBuilder& MeshBuilder::Place(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  place_ = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
  normalPlace_ = glm::transpose(glm::inverse(glm::mat3(place_)));
  return *this;
}

std::uint32_t MeshBuilder::Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
  MeshVertex v;
  v.position = Vec3(place_ * glm::vec4(p, 1.0f));
  v.normal = math::Normalized(normalPlace_ * n);
  v.uv = hasFixedUv_ ? fixedUv_ : uv;
  v.color = color_;
  v.slot = slot_;
  mesh_.vertices.push_back(v);
  return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

// Callers may list corners in either direction. For (0,0,0), (1,0,0), (0,0,1) with normals up, the
// cross product is (0,-1,0), its dot with the normals is negative, and b and c swap. This also
// keeps faces right under a mirroring scale.
void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const auto& v = mesh_.vertices;
  Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
  if (glm::dot(face, v[a].normal + v[b].normal + v[c].normal) < 0.0f) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void MeshBuilder::Box(const Vec3& size) {
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // The helper axis must not be parallel to n, or the cross product would be zero.
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 w = glm::cross(n, u);
    Vec3 c = n * 0.5f;
    auto at = [&](float su, float sw) { return (c + u * su + w * sw) * size; };
    std::uint32_t i0 = Vertex(at(-0.5f, -0.5f), n, {0, 0});
    std::uint32_t i1 = Vertex(at(0.5f, -0.5f), n, {1, 0});
    std::uint32_t i2 = Vertex(at(0.5f, 0.5f), n, {1, 1});
    std::uint32_t i3 = Vertex(at(-0.5f, 0.5f), n, {0, 1});
    Quad(i0, i1, i2, i3);
  }
}

// With 8 slices and 4 stacks this makes 5 rings of 9 vertices and 48 triangles. It takes at least
// 2 stacks and 3 slices to enclose a volume.
void MeshBuilder::Ellipsoid(const Vec3& r, int slices, int stacks) {
  std::vector<std::uint32_t> prev, cur;
  for (int s = 0; s <= stacks; ++s) {
    float phi = math::kPi * static_cast<float>(s) / stacks;  // 0 at the top
    cur.clear();
    for (int i = 0; i <= slices; ++i) {
      float th = kTwoPi * static_cast<float>(i) / slices;
      Vec3 unit(std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th));
      Vec3 p = unit * r;
      // Dividing by the radii gives the gradient of the ellipsoid, which stays perpendicular to
      // the surface when the radii differ; unit itself would not.
      Vec3 n = math::Normalized(unit / r);
      cur.push_back(Vertex(p, n, {static_cast<float>(i) / slices, 1.0f - static_cast<float>(s) / stacks}));
    }
    if (s > 0)
      for (int i = 0; i < slices; ++i) {
        // At the poles a ring shrinks to one point, so half of each quad would have no area; one
        // triangle is enough.
        if (s == 1)
          Triangle(prev[i], cur[i + 1], cur[i]);
        else if (s == stacks)
          Triangle(prev[i], prev[i + 1], cur[i]);
        else
          Quad(prev[i], prev[i + 1], cur[i + 1], cur[i]);
      }
    std::swap(prev, cur);
  }
}

// The upper part of an ellipsoid, open below. The cut is a height on the unit sphere: with rise 0
// and tilt 20, the front is cut at 0.36, about 69 degrees from the top, and the back at -0.36,
// about 111 degrees.
void MeshBuilder::Dome(const Vec3& r, float rise, float tilt, int slices, int stacks) {
  // Rings from the top down to where the tilted plane cuts the ellipsoid.
  const float t = std::tan(tilt * math::kDeg2Rad);
  std::vector<std::uint32_t> prev, cur;
  std::uint32_t top = Vertex(Vec3(0.0f, r.y, 0.0f), Vec3(0, 1, 0), {0.5f, 1.0f});
  for (int s = 1; s <= stacks; ++s) {
    cur.clear();
    for (int i = 0; i <= slices; ++i) {
      float th = kTwoPi * static_cast<float>(i) / slices;
      float sz = std::cos(th);  // +1 at the front
      // The cut's height at this side: higher at the front when tilted.
      float cutY = rise + t * sz;
      float bottom = std::acos(std::clamp(cutY, -0.99f, 0.99f));
      float phi = bottom * static_cast<float>(s) / stacks;
      Vec3 unit(std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th));
      cur.push_back(
          Vertex(unit * r, math::Normalized(unit / r), {static_cast<float>(i) / slices, 1.0f - phi / math::kPi}));
    }
    if (s == 1)
      for (int i = 0; i < slices; ++i) Triangle(top, cur[i + 1], cur[i]);
    else
      for (int i = 0; i < slices; ++i) Quad(prev[i], prev[i + 1], cur[i + 1], cur[i]);
    std::swap(prev, cur);
  }
}

void MeshBuilder::Cylinder(float radius, float height, int slices, bool caps) {
  std::vector<LoftRing> rings = {{-height * 0.5f, Vec2(radius), Vec2(0.0f)}, {height * 0.5f, Vec2(radius), Vec2(0.0f)}};
  Loft(rings, slices, caps, caps);
}

void MeshBuilder::Cone(float radius, float height, int slices) {
  std::uint32_t tip = 0;
  std::vector<std::uint32_t> base;
  // The side runs inward by radius over height, so a normal with this y is perpendicular to it:
  // radius 1 and height 2 give 0.5. The height must not be zero.
  const float slope = radius / height;
  for (int i = 0; i <= slices; ++i) {
    float th = kTwoPi * static_cast<float>(i) / slices;
    Vec3 d(std::sin(th), 0.0f, std::cos(th));
    Vec3 n = math::Normalized(Vec3(d.x, slope, d.z));
    base.push_back(Vertex(d * radius, n, {static_cast<float>(i) / slices, 0.0f}));
  }
  for (int i = 0; i < slices; ++i) {
    float th = kTwoPi * (static_cast<float>(i) + 0.5f) / slices;
    Vec3 n = math::Normalized(Vec3(std::sin(th), slope, std::cos(th)));
    // The tip is made anew for each slice with the normal of the slice's middle, as one shared
    // vertex could have just one normal for all sides.
    tip = Vertex(Vec3(0.0f, height, 0.0f), n, {(static_cast<float>(i) + 0.5f) / slices, 1.0f});
    Triangle(base[i], base[i + 1], tip);
  }
  std::uint32_t centre = Vertex(Vec3(0.0f), Vec3(0, -1, 0), {0.5f, 0.5f});
  std::vector<std::uint32_t> under;
  for (int i = 0; i <= slices; ++i) {
    float th = kTwoPi * static_cast<float>(i) / slices;
    under.push_back(Vertex(Vec3(std::sin(th), 0.0f, std::cos(th)) * radius, Vec3(0, -1, 0), {0.5f, 0.5f}));
  }
  for (int i = 0; i < slices; ++i) Triangle(centre, under[i], under[i + 1]);
}

void MeshBuilder::Disc(float radius, int slices) {
  std::uint32_t centre = Vertex(Vec3(0.0f), Vec3(0, 1, 0), {0.5f, 0.5f});
  std::vector<std::uint32_t> rim;
  for (int i = 0; i <= slices; ++i) {
    float th = kTwoPi * static_cast<float>(i) / slices;
    Vec3 d(std::sin(th), 0.0f, std::cos(th));
    rim.push_back(Vertex(d * radius, Vec3(0, 1, 0), {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z}));
  }
  for (int i = 0; i < slices; ++i) Triangle(centre, rim[i], rim[i + 1]);
}

void MeshBuilder::Ring(float outer, float inner, int slices) {
  std::vector<std::uint32_t> in, out;
  for (int i = 0; i <= slices; ++i) {
    float th = kTwoPi * static_cast<float>(i) / slices;
    Vec3 d(std::sin(th), 0.0f, std::cos(th));
    float u = static_cast<float>(i) / slices;
    out.push_back(Vertex(d * outer, Vec3(0, 1, 0), {u, 1.0f}));
    in.push_back(Vertex(d * inner, Vec3(0, 1, 0), {u, 0.0f}));
  }
  for (int i = 0; i < slices; ++i) Quad(in[i], in[i + 1], out[i + 1], out[i]);
}

void MeshBuilder::Rect(const Vec2& size) {
  const Vec3 n(0, 0, 1);
  std::uint32_t a = Vertex(Vec3(-0.5f * size.x, -0.5f * size.y, 0.0f), n, {0, 0});
  std::uint32_t b = Vertex(Vec3(0.5f * size.x, -0.5f * size.y, 0.0f), n, {1, 0});
  std::uint32_t c = Vertex(Vec3(0.5f * size.x, 0.5f * size.y, 0.0f), n, {1, 1});
  std::uint32_t d = Vertex(Vec3(-0.5f * size.x, 0.5f * size.y, 0.0f), n, {0, 1});
  Quad(a, b, c, d);
}

// size.y runs along z. Taken as listed the corners face down; Triangle() turns them up.
void MeshBuilder::Plane(const Vec2& size) {
  const Vec3 n(0, 1, 0);
  std::uint32_t a = Vertex(Vec3(-0.5f * size.x, 0.0f, -0.5f * size.y), n, {0, 0});
  std::uint32_t b = Vertex(Vec3(0.5f * size.x, 0.0f, -0.5f * size.y), n, {1, 0});
  std::uint32_t c = Vertex(Vec3(0.5f * size.x, 0.0f, 0.5f * size.y), n, {1, 1});
  std::uint32_t d = Vertex(Vec3(-0.5f * size.x, 0.0f, 0.5f * size.y), n, {0, 1});
  Quad(a, b, c, d);
}

// Rings are expected from bottom to top, as the slope and the caps rely on it; fewer than two add
// nothing, caps included.
void MeshBuilder::Loft(const std::vector<LoftRing>& rings, int slices, bool capBottom, bool capTop) {
  if (rings.size() < 2) return;
  std::vector<std::vector<std::uint32_t>> idx(rings.size());
  for (std::size_t k = 0; k < rings.size(); ++k) {
    const LoftRing& r = rings[k];
    // The surface's slope between the neighbouring rings tilts the normals.
    const LoftRing& lo = rings[k == 0 ? 0 : k - 1];
    const LoftRing& hi = rings[std::min(k + 1, rings.size() - 1)];
    // Rings at equal height would divide by zero. With this floor, a change of radius there gives
    // a huge slope and a nearly vertical normal, which suits a flat step.
    float dy = std::max(hi.y - lo.y, 1e-5f);
    for (int i = 0; i <= slices; ++i) {
      float th = kTwoPi * static_cast<float>(i) / slices;
      float sx = std::sin(th), cz = std::cos(th);
      Vec3 p(r.offset.x + r.radii.x * sx, r.y, r.offset.y + r.radii.y * cz);
      Vec3 outward(sx / std::max(r.radii.x, 1e-5f), 0.0f, cz / std::max(r.radii.y, 1e-5f));
      outward = math::Normalized(outward);
      // Change of radius per unit of height in this direction. From radius 1 to 0.5 over height 1
      // it is -0.5, so the normal tips up by 0.5.
      float dr = (glm::length(hi.radii * Vec2(sx, cz)) - glm::length(lo.radii * Vec2(sx, cz))) / dy;
      Vec3 n = math::Normalized(outward - Vec3(0.0f, dr, 0.0f));
      if (glm::dot(n, n) < 0.5f) n = Vec3(0.0f, r.y >= rings.front().y ? 1.0f : -1.0f, 0.0f);
      // v goes by ring number, not height: rings at 0, 0.1 and 1 get v 0, 0.5 and 1.
      idx[k].push_back(Vertex(p, n, {static_cast<float>(i) / slices, static_cast<float>(k) / (rings.size() - 1)}));
    }
  }
  for (std::size_t k = 0; k + 1 < rings.size(); ++k)
    for (int i = 0; i < slices; ++i) Quad(idx[k][i], idx[k][i + 1], idx[k + 1][i + 1], idx[k + 1][i]);
  auto cap = [&](const LoftRing& r, float up) {
    std::uint32_t centre = Vertex(Vec3(r.offset.x, r.y, r.offset.y), Vec3(0, up, 0), {0.5f, 0.5f});
    std::vector<std::uint32_t> rim;
    for (int i = 0; i <= slices; ++i) {
      float th = kTwoPi * static_cast<float>(i) / slices;
      rim.push_back(Vertex(Vec3(r.offset.x + r.radii.x * std::sin(th), r.y, r.offset.y + r.radii.y * std::cos(th)),
                           Vec3(0, up, 0), {0.5f, 0.5f}));
    }
    for (int i = 0; i < slices; ++i) Triangle(centre, rim[i], rim[i + 1]);
  };
  if (capBottom) cap(rings.front(), -1.0f);
  if (capTop) cap(rings.back(), 1.0f);
}

// Copies the vertices from firstVertex on with opposite normals. With firstVertex 4 and 8
// vertices, base is 8 and vertex 5 has its copy at 9. Triangles that touch an earlier vertex are
// skipped.
void AddBackFaces(Mesh& mesh, std::size_t firstVertex) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const auto first = static_cast<std::uint32_t>(firstVertex);
  for (std::size_t i = firstVertex; i < base; ++i) {
    MeshVertex v = mesh.vertices[i];
    v.normal = -v.normal;
    mesh.vertices.push_back(v);
  }
  // Counted before the loop, which appends to the same list; otherwise the new faces would be
  // doubled in turn.
  const std::size_t triangles = mesh.indices.size();
  for (std::size_t k = 0; k + 2 < triangles; k += 3) {
    std::uint32_t a = mesh.indices[k], b = mesh.indices[k + 1], c = mesh.indices[k + 2];
    if (a < first || b < first || c < first) continue;
    mesh.indices.insert(mesh.indices.end(), {base + a - first, base + c - first, base + b - first});
  }
}

// Weights come from the distance to the bones, so mesh and skeleton must share one space. allowed
// is asked once per vertex and has to name at least one existing bone, or that vertex is left with
// zero weights.
void SkinToNearestBones(Mesh& mesh, const Skeleton& skeleton,
                        const std::function<std::vector<int>(std::size_t vertex)>& allowed) {
  // Each bone as a segment from its joint toward the joint of the child on
  // its line (a central one first), or along its own offset for an end bone.
  const auto& bones = skeleton.bones();
  std::vector<Vec3> head(bones.size()), tail(bones.size());
  // Adds up offsets along the chain without rotation, so a parent has to come before its children
  // in the list.
  for (std::size_t i = 0; i < bones.size(); ++i)
    head[i] = (bones[i].parent >= 0 ? head[static_cast<std::size_t>(bones[i].parent)] : Vec3(0.0f)) + bones[i].position;
  for (std::size_t i = 0; i < bones.size(); ++i) {
    int child = -1;
    for (std::size_t c = 0; c < bones.size(); ++c) {
      if (bones[c].parent != static_cast<int>(i)) continue;
      bool central = bones[c].mirror == static_cast<int>(c);
      // The first child is taken until a central one, its own mirror, turns up; further central
      // ones do not replace it.
      if (child < 0 || (central && bones[static_cast<std::size_t>(child)].mirror != child)) child = static_cast<int>(c);
    }
    if (child >= 0) {
      tail[i] = head[static_cast<std::size_t>(child)];
    } else {
      Vec3 d = bones[i].position;
      float len = std::max(glm::length(d), 0.08f);
      tail[i] = head[i] + math::Normalized(d) * len;
    }
  }
  auto distance = [&](std::size_t b, const Vec3& p) {
    Vec3 ab = tail[b] - head[b];
    // t is the nearest point along the segment, clamped to its ends; a bone without length counts
    // as its joint.
    float t = glm::dot(ab, ab) > 1e-10f ? std::clamp(glm::dot(p - head[b], ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (head[b] + ab * t));
  };
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
    MeshVertex& mv = mesh.vertices[v];
    std::vector<std::pair<float, int>> near;
    for (int b : allowed(v)) {
      if (b < 0 || b >= skeleton.boneCount()) continue;
      // The 0.01 avoids a division by zero on the bone itself. The fourth power makes near bones
      // dominate: at 0.1 and 0.2 the strengths are 10000 and 625, giving weights of 0.94 and 0.06.
      float d = distance(static_cast<std::size_t>(b), mv.position) + 0.01f;
      near.push_back({1.0f / (d * d * d * d), b});
    }
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Cut before summing, so that the kept weights add up to 1, as the vertex shaders need.
    if (near.size() > 4) near.resize(4);
    float sum = 0.0f;
    for (const auto& n : near) sum += n.first;
    mv.bones = {};
    mv.weights = {0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t k = 0; k < near.size(); ++k) {
      mv.bones[k] = static_cast<std::uint8_t>(near[k].second);
      mv.weights[k] = sum > 0.0f ? near[k].first / sum : (k == 0 ? 1.0f : 0.0f);
    }
  }
  mesh.skinned = true;
}

}  // namespace engine
