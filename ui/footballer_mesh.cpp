/*
 * Builds the footballer's body as one mesh in the skeleton's rest pose and binds it to the bones.
 * Body works out the joint positions, then its methods add parts, a part being a run of vertices
 * with one palette slot and a list of bones that may move it. When all parts are in, Make skins
 * each vertex to the nearest bones of its part's list. FootballerMesh shares the result between
 * callers with the same skeleton for as long as one of them holds it.
 */
#include "ui/footballer_mesh.h"

#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "platform/render/mesh_builder.h"

namespace football {

namespace {

using engine::HumanBone;
using engine::LoftRing;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;
namespace slot = figure_slot;

// Every vertex outside the numbers samples the white cell of the picture.
const Vec2 kWhite{(kNumberCells - 0.5f) / kNumberCells, 0.5f};

class Body {
 public:
  // Adds each bone's offset to its parent's place without any rotation, so parents must come
  // before their children in the list and the rest pose must be unrotated.
  explicit Body(const engine::Skeleton& s) : s_(s), builder_(*mesh_) {
    const auto& bones = s.bones();
    joint_.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i)
      joint_[i] =
          (bones[i].parent >= 0 ? joint_[static_cast<std::size_t>(bones[i].parent)] : Vec3(0.0f)) + bones[i].position;
  }

  std::shared_ptr<engine::Mesh> Make() {
    Torso();
    Shorts();
    for (int side : {-1, 1}) {
      Leg(side);
      Arm(side);
    }
    Head();
    Numbers();
    // Needs an entry in part_ for every vertex; the Close at the end of Numbers adds those of the
    // last digit.
    engine::SkinToNearestBones(*mesh_, s_, [this](std::size_t v) { return parts_[part_[v]]; });
    mesh_->Changed();
    return mesh_;
  }

 private:
  int Bone(HumanBone b) const { return s_.Human(b); }
  Vec3 At(int bone) const { return bone >= 0 ? joint_[static_cast<std::size_t>(bone)] : Vec3(0.0f); }
  Vec3 At(HumanBone b) const { return At(Bone(b)); }
  int Parent(int bone) const { return bone >= 0 ? s_.bones()[static_cast<std::size_t>(bone)].parent : -1; }
  // The first child in bone order; Leg takes it for the toes.
  int Child(int bone) const {
    for (int i = 0; i < s_.boneCount(); ++i)
      if (s_.bones()[static_cast<std::size_t>(i)].parent == bone) return i;
    return -1;
  }

  // Starts a part of the body: what it is made of and which bones move it.
  engine::MeshBuilder& Part(std::uint8_t s, const Vec4& color, std::vector<int> bones) {
    // Has to come before the new list is pushed, so that the vertices made so far go to the part
    // before. On the first call there are none, and the empty parts_ is not counted back from.
    Close();
    parts_.push_back(std::move(bones));
    builder_.Slot(s).Color(color).FixedUv(kWhite).Place(Vec3(0.0f));
    return builder_;
  }
  void Close() {
    while (part_.size() < mesh_->vertices.size()) part_.push_back(parts_.size() - 1);
  }

  // A tube along a limb from `from` to `to`, radii along the way (each a
  // share of the way from `from` and a radius across x and z).
  void Limb(const Vec3& from, const Vec3& to, std::initializer_list<std::pair<float, Vec2>> radii, int slices = 12) {
    std::vector<LoftRing> rings;
    const float len = glm::length(to - from);
    // The tube is centred on its middle: with a length of 0.4, share 0 lies at -0.2 and share 1 at
    // 0.2.
    for (const auto& [share, r] : radii) rings.push_back({-len * 0.5f + len * share, r, Vec2(0.0f)});
    // Lofts run up their y axis: turn it to point from `from` to `to`.
    builder_.Place((from + to) * 0.5f, glm::rotation(Vec3(0, 1, 0), math::Normalized(to - from)));
    builder_.Loft(rings, slices);
  }

  void Torso() {
    const int hips = Bone(HumanBone::Hips), spine = Bone(HumanBone::Spine), chest = Bone(HumanBone::Chest);
    const int shL = Parent(Bone(HumanBone::LeftUpperArm)), shR = Parent(Bone(HumanBone::RightUpperArm));
    const float hip = At(hips).y, shoulder = At(HumanBone::LeftUpperArm).y;
    const float neck = At(HumanBone::Neck).y;
    Part(slot::kShirt, Vec4(1.0f), {hips, spine, chest, shL, shR});
    // Heights are body coordinates, as Part has set the builder to the origin. The lower rings are
    // measured from the hips, the upper ones from the shoulders and neck, so the shirt stretches
    // with the skeleton.
    builder_.Loft({{hip - 0.09f, Vec2(0.158f, 0.108f), Vec2(0.0f, -0.005f)},
                   {hip - 0.02f, Vec2(0.152f, 0.102f), Vec2(0.0f)},
                   {hip + 0.09f, Vec2(0.146f, 0.098f), Vec2(0.0f, 0.004f)},
                   {hip + 0.21f, Vec2(0.160f, 0.106f), Vec2(0.0f, 0.008f)},
                   {hip + 0.32f, Vec2(0.180f, 0.116f), Vec2(0.0f, 0.01f)},
                   {shoulder - 0.07f, Vec2(0.192f, 0.116f), Vec2(0.0f, 0.004f)},
                   {shoulder - 0.01f, Vec2(0.180f, 0.102f), Vec2(0.0f)},
                   {shoulder + 0.03f, Vec2(0.13f, 0.085f), Vec2(0.0f)},
                   {neck + 0.01f, Vec2(0.062f, 0.055f), Vec2(0.0f, 0.005f)}},
                  18, true, false);
    // The collar, round the neck.
    Part(slot::kTrim, Vec4(1.0f), {chest, Bone(HumanBone::Neck)});
    builder_.Loft({{neck - 0.005f, Vec2(0.066f, 0.058f), Vec2(0.0f, 0.006f)},
                   {neck + 0.022f, Vec2(0.058f, 0.052f), Vec2(0.0f, 0.008f)}},
                  14);
  }

  void Shorts() {
    const int hips = Bone(HumanBone::Hips);
    const int legL = Bone(HumanBone::LeftUpperLeg), legR = Bone(HumanBone::RightUpperLeg);
    const float hip = At(hips).y;
    Part(slot::kShorts, Vec4(1.0f), {hips, legL, legR});
    // Wider than the shirt, whose hem at hip - 0.09 has a radius of 0.158 against about 0.166
    // here, so the hem stays inside.
    builder_.Loft({{hip - 0.17f, Vec2(0.165f, 0.112f), Vec2(0.0f, -0.004f)},
                   {hip - 0.08f, Vec2(0.166f, 0.114f), Vec2(0.0f, -0.008f)},
                   {hip + 0.03f, Vec2(0.156f, 0.106f), Vec2(0.0f)}},
                  18, true, false);
    for (int leg : {legL, legR}) {
      // One part per leg, listing just that thigh, so that the other leg cannot pull on it.
      Part(slot::kShorts, Vec4(1.0f), {hips, leg});
      const Vec3 j = At(leg);
      Limb(j, Vec3(j.x * 1.1f, j.y - 0.22f, j.z), {{0.0f, Vec2(0.086f, 0.086f)}, {1.0f, Vec2(0.091f, 0.088f)}}, 14);
    }
  }

  void Leg(int side) {
    const bool left = side < 0;
    const int upper = Bone(left ? HumanBone::LeftUpperLeg : HumanBone::RightUpperLeg);
    const int lower = Bone(left ? HumanBone::LeftLowerLeg : HumanBone::RightLowerLeg);
    const int foot = Bone(left ? HumanBone::LeftFoot : HumanBone::RightFoot);
    const int toes = Child(foot);
    const Vec3 hip = At(upper), knee = At(lower), ankle = At(foot);
    // Bare from the shorts to below the knee.
    Part(slot::kSkin, Vec4(1.0f), {upper, lower});
    // Starts 2 cm above the end of the shorts' leg (hip - 0.22), so that no gap opens there.
    const Vec3 thighTop(hip.x * 1.08f, hip.y - 0.2f, hip.z);
    Limb(thighTop, knee - Vec3(0.0f, 0.04f, 0.0f),
         {{0.0f, Vec2(0.08f, 0.08f)},
          {0.15f, Vec2(0.07f, 0.072f)},
          {0.55f, Vec2(0.058f, 0.06f)},
          {1.0f, Vec2(0.052f, 0.054f)}});
    // Socks up to just under the knee, the calf round at the back.
    Part(slot::kSocks, Vec4(1.0f), {lower, foot, upper});
    const float shin = knee.y - ankle.y;
    builder_.Place(Vec3(0.0f));
    // The top ring comes to ankle + 0.03 + 0.874 of the shin: for a shin of 0.4 that is 2 cm below
    // the knee, overlapping the bare leg, which ends 4 cm below it.
    std::vector<LoftRing> sock;
    for (auto [share, r, back] :
         std::initializer_list<std::tuple<float, Vec2, float>>{{0.0f, Vec2(0.034f, 0.038f), 0.0f},
                                                               {0.25f, Vec2(0.038f, 0.042f), -0.004f},
                                                               {0.6f, Vec2(0.05f, 0.056f), -0.012f},
                                                               {0.82f, Vec2(0.054f, 0.058f), -0.01f},
                                                               {0.92f, Vec2(0.053f, 0.056f), -0.006f}})
      sock.push_back({ankle.y + 0.03f + shin * share * 0.95f, r, Vec2(ankle.x, ankle.z + back)});
    builder_.Loft(sock, 12);
    // The boot: heel to toe along z, the sole a shade lighter.
    Part(slot::kBoots, Vec4(1.0f), {foot, toes});
    const float heel = ankle.z - 0.07f;
    // Boot heights are measured from the ground at y = 0, not from the ankle: the heel ring,
    // centred at 0.058 with a half height of 0.04, spans 0.018 to 0.098.
    builder_.Place(Vec3(ankle.x, 0.0f, 0.0f), math::AngleAxis(90.0f, math::kRight));
    auto ring = [&](float z, float halfWidth, float halfHeight, float centreY) {
      // The loft's y runs along the world's z, its z along the world's -y.
      return LoftRing{z, Vec2(halfWidth, halfHeight), Vec2(0.0f, -centreY)};
    };
    builder_.Loft({ring(heel, 0.036f, 0.04f, 0.058f), ring(heel + 0.035f, 0.045f, 0.055f, 0.066f),
                   ring(ankle.z + 0.05f, 0.048f, 0.042f, 0.05f), ring(ankle.z + 0.12f, 0.047f, 0.032f, 0.036f),
                   ring(ankle.z + 0.18f, 0.04f, 0.025f, 0.028f), ring(ankle.z + 0.215f, 0.022f, 0.016f, 0.024f)},
                  14, true, true);
    Part(slot::kSoles, Vec4(1.0f), {foot, toes});
    builder_.Place(Vec3(ankle.x, 0.006f, ankle.z + 0.07f)).Box(Vec3(0.088f, 0.012f, 0.27f));
  }

  void Arm(int side) {
    const bool left = side < 0;
    const int upper = Bone(left ? HumanBone::LeftUpperArm : HumanBone::RightUpperArm);
    const int lower = Bone(left ? HumanBone::LeftLowerArm : HumanBone::RightLowerArm);
    const int hand = Bone(left ? HumanBone::LeftHand : HumanBone::RightHand);
    const int shoulder = Parent(upper);
    const Vec3 s = At(upper), e = At(lower), w = At(hand);
    // Short sleeve over a rounded shoulder, a cuff at its end.
    Part(slot::kShirt, Vec4(1.0f), {shoulder, upper, Bone(HumanBone::Chest)});
    builder_.Place(s + Vec3(-side * 0.035f, -0.025f, 0.0f)).Ellipsoid(Vec3(0.056f, 0.048f, 0.056f), 12, 8);
    const Vec3 cuff = s + (e - s) * 0.5f;
    Part(slot::kShirt, Vec4(1.0f), {shoulder, upper});
    Limb(s, cuff, {{0.0f, Vec2(0.058f)}, {1.0f, Vec2(0.056f)}});
    Part(slot::kTrim, Vec4(1.0f), {upper});
    // Covers the upper arm from 46 to 56 percent of its length, across the sleeve's end at 50.
    Limb(cuff + (s - e) * 0.04f, cuff - (s - e) * 0.06f, {{0.0f, Vec2(0.056f)}, {1.0f, Vec2(0.056f)}});
    // Bare arm, forearm and hand.
    Part(slot::kSkin, Vec4(1.0f), {upper, lower});
    Limb(cuff, e, {{0.0f, Vec2(0.046f)}, {1.0f, Vec2(0.038f)}}, 10);
    Part(slot::kSkin, Vec4(1.0f), {upper, lower, hand});
    // Starts 5 percent of the upper arm above the elbow, so that the two tubes overlap at the
    // joint.
    Limb(e + (s - e) * 0.05f, w, {{0.0f, Vec2(0.039f)}, {0.35f, Vec2(0.041f, 0.043f)}, {1.0f, Vec2(0.029f, 0.031f)}},
         10);
    Part(slot::kSkin, Vec4(1.0f), {hand});
    builder_.Place(w + (w - e) * 0.3f).Ellipsoid(Vec3(0.024f, 0.058f, 0.042f), 10, 8);
  }

  void Head() {
    const int neck = Bone(HumanBone::Neck), head = Bone(HumanBone::Head), chest = Bone(HumanBone::Chest);
    const Vec3 n = At(neck), h = At(head);
    Part(slot::kSkin, Vec4(1.0f), {chest, neck, head});
    // Ends 5 cm above the head joint, inside the skull, whose lowest point is 1.7 cm below that
    // joint.
    Limb(n - Vec3(0.0f, 0.02f, 0.0f), h + Vec3(0.0f, 0.05f, 0.0f),
         {{0.0f, Vec2(0.06f, 0.056f)}, {1.0f, Vec2(0.052f, 0.052f)}}, 12);
    const Vec3 c = h + Vec3(0.0f, 0.095f, 0.008f);  // the skull's middle
    const Vec3 skull(0.088f, 0.112f, 0.1f);
    Part(slot::kSkin, Vec4(1.0f), {head});
    builder_.Place(c).Ellipsoid(skull, 18, 12);
    builder_.Place(c + Vec3(0.0f, -0.06f, 0.035f)).Ellipsoid(Vec3(0.066f, 0.05f, 0.062f), 14, 8);  // jaw
    builder_.Place(c + Vec3(0.0f, -0.01f, 0.1f)).Ellipsoid(Vec3(0.013f, 0.022f, 0.016f), 8, 6);    // nose
    for (float x : {-1.0f, 1.0f})
      builder_.Place(c + Vec3(x * 0.087f, -0.008f, -0.002f)).Ellipsoid(Vec3(0.012f, 0.026f, 0.018f), 8, 6);
    Part(slot::kEyes, Vec4(1.0f), {head});
    for (float x : {-1.0f, 1.0f}) builder_.Place(c + Vec3(x * 0.032f, 0.012f, 0.091f)).Ellipsoid(Vec3(0.011f), 6, 4);
    // Three ways of wearing hair, each in its own slot (a palette shows one).
    Part(slot::kHairShort, Vec4(1.0f), {head});
    // The skull's radii made larger, here by 12 mm and for the crop by 5, so that the hair lies
    // over the skin.
    builder_.Place(c + Vec3(0.0f, 0.004f, -0.004f)).Dome(skull + Vec3(0.012f), -0.08f, 28.0f, 18, 7);
    Part(slot::kHairCrop, Vec4(1.0f), {head});
    builder_.Place(c + Vec3(0.0f, 0.002f, -0.002f)).Dome(skull + Vec3(0.005f), 0.12f, 24.0f, 18, 6);
    Part(slot::kHairCurly, Vec4(1.0f), {head});
    const Vec3 curly = skull + Vec3(0.026f, 0.024f, 0.026f);
    builder_.Place(c + Vec3(0.0f, 0.016f, -0.012f)).Dome(curly, -0.2f, 34.0f, 18, 8);
    // Tufts over the crown and round the back.
    for (int i = 0; i < 14; ++i) {
      // A turn of 2.4 radians, close to the golden angle, keeps successive tufts from lining up;
      // the heights cycle through 0.35, 0.5, 0.65, 0.8 and 0.95.
      const float a = static_cast<float>(i) * 2.4f, up = 0.35f + 0.6f * static_cast<float>(i % 5) / 4.0f;
      const float side = std::sqrt(std::max(0.0f, 1.0f - up * up));
      // z runs from -0.8 to 0.1 times `side`, so the tufts stay off the face.
      Vec3 d(side * std::sin(a), up, -std::fabs(side * std::cos(a)) * 0.9f + 0.1f * side);
      builder_.Place(c + Vec3(0.0f, 0.016f, -0.012f) + d * curly * 0.97f).Ellipsoid(Vec3(0.026f), 6, 4);
    }
  }

  // The number on the back: two digits side by side, or one in the middle,
  // each bent round the back a little off the shirt.
  void Numbers() {
    const int spine = Bone(HumanBone::Spine), chest = Bone(HumanBone::Chest);
    // Close to the torso ring at hip + 0.32, whose radii and centre are copied below; a change to
    // that ring has to be made here too.
    const float y = At(HumanBone::Hips).y + 0.33f;
    const float w = 0.1f, h = 0.16f;
    // The torso's cross-section there (see Torso): radii and centre.
    const float rx = 0.18f, rz = 0.116f, cz = 0.01f;
    // The back half of that ellipse, moved out by 5 mm: -0.111 in the middle and about -0.091 at a
    // digit's outer edge, x = 0.102. The max keeps the root real for an x beyond the ellipse.
    auto back = [&](float x) { return cz - rz * std::sqrt(std::max(0.0f, 1.0f - (x / rx) * (x / rx))) - 0.005f; };
    auto digit = [&](std::uint8_t s, float x) {
      Part(s, Vec4(1.0f), {spine, chest});
      // Has to follow Part, which fixes the picture coordinates to the white cell.
      builder_.MappedUv();
      constexpr int kColumns = 4;
      std::uint32_t lo[kColumns + 1], hi[kColumns + 1];
      for (int i = 0; i <= kColumns; ++i) {
        float f = static_cast<float>(i) / kColumns, px = x + (f - 0.5f) * w;
        // The ellipse's outward normal: each distance from the centre over its radius squared.
        Vec3 n = math::Normalized(Vec3(px / (rx * rx), 0.0f, (back(px) - cz) / (rz * rz)));
        // Seen from behind the player's left is the picture's left.
        lo[i] = builder_.Vertex(Vec3(px, y - 0.5f * h, back(px)), n, Vec2(f / kNumberCells, 0.0f));
        hi[i] = builder_.Vertex(Vec3(px, y + 0.5f * h, back(px)), n, Vec2(f / kNumberCells, 1.0f));
      }
      for (int i = 0; i < kColumns; ++i) builder_.Quad(lo[i], lo[i + 1], hi[i + 1], hi[i]);
    };
    // All three are in the mesh for every player, and the palette shows the pair, the single one
    // or none. The pair's middles are 0.104 apart at a width of 0.1, which leaves a gap of 4 mm.
    digit(slot::kNumberTens, -0.052f);
    digit(slot::kNumberUnits, 0.052f);
    digit(slot::kNumberSingle, 0.0f);
    Close();
  }

  const engine::Skeleton& s_;
  std::shared_ptr<engine::Mesh> mesh_ = std::make_shared<engine::Mesh>();
  // Bound to *mesh_ in the constructor, so it must stay declared after mesh_: members are
  // initialised in this order.
  engine::MeshBuilder builder_;
  std::vector<Vec3> joint_;
  std::vector<std::vector<int>> parts_;
  std::vector<std::size_t> part_;  // per vertex
};

}  // namespace

std::shared_ptr<const engine::Mesh> FootballerMesh(const engine::Skeleton& skeleton) {
  static std::mutex lock;
  // Weak pointers, so the cache keeps no mesh alive: once the last holder lets go, the next call
  // builds it anew.
  static std::map<const engine::Skeleton*, std::weak_ptr<const engine::Mesh>> made;
  // Held during the build as well, so two threads cannot both build the mesh of one skeleton.
  std::lock_guard<std::mutex> g(lock);
  if (auto m = made[&skeleton].lock()) return m;
  std::shared_ptr<const engine::Mesh> m = Body(skeleton).Make();
  made[&skeleton] = m;
  return m;
}

}  // namespace football
