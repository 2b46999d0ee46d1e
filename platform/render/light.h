#pragma once
// A light. Directional lights shine along their object's forward vector; the
// first enabled one lights the scene and casts the shadows.
#include "platform/assets/enum_names.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class LightType : int { Directional = 0 };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.75f;  // 0: no darkening, 1: full
  // Light of the sky on surfaces the sun does not reach.
  Vec4 ambientColor{0.55f, 0.62f, 0.75f, 1.0f};
  float ambientIntensity = 0.55f;

  static void Reflect(TypeBuilder<Light>& b);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LightType, {engine::LightType::Directional, "Directional"});
