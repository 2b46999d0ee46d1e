/*
 * Looks kits up by their stored index, moves the second team on when both chose the same kit, and
 * measures how different two colours look by taking both to CIELAB and measuring the straight line
 * between them.
 */
#include "match/kit_list.h"

#include <cmath>

#include "platform/assets/reflect.h"

namespace football {
namespace {

engine::Vec3 Lab(const engine::Vec4& c) {
  // The matrix below holds for linear light only, so the sRGB curve is undone first.
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  const float r = linear(c.x), g = linear(c.y), b = linear(c.z);
  // sRGB to XYZ under D65, relative to the white point.
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

}  // namespace

float ColourDistance(const engine::Vec4& a, const engine::Vec4& b) { return engine::math::Length(Lab(a) - Lab(b)); }

const Kit* KitList::At(int index) const {
  return index >= 0 && index < static_cast<int>(kits.size()) ? &kits[static_cast<std::size_t>(index)] : nullptr;
}

KitsWorn KitList::ForMatch(int a, int b) const {
  KitsWorn worn{At(a), At(b)};
  // Two missing kits also compare equal, so the null test comes first. With 4 kits and 3 chosen
  // twice, Team_B gets (3 + 1) % 4 = 0.
  if (worn.teamA && worn.teamA == worn.teamB)
    worn.teamB = At(static_cast<int>((worn.teamB - kits.data() + 1) % static_cast<std::ptrdiff_t>(kits.size())));
  return worn;
}

void Kit::Reflect(engine::TypeBuilder<Kit>& b) {
  b.Field("name", &Kit::name)
      .Field("shirt", &Kit::shirt)
      .Field("shorts", &Kit::shorts)
      .Field("socks", &Kit::socks)
      .Field("keeper", &Kit::keeper);
}

void KitList::Reflect(engine::TypeBuilder<KitList>& b) { b.Field("kits", &KitList::kits); }

}  // namespace football
