/*
 * Lists a light's fields under the keys reflection knows them by; a new setting needs its own line
 * here as well as in the class.
 */
#include "platform/render/light.h"

#include "platform/assets/reflect.h"

namespace engine {

void Light::Reflect(TypeBuilder<Light>& b) {
  b.Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("ambientColor", &Light::ambientColor)
      .Field("ambientIntensity", &Light::ambientIntensity);
}

}  // namespace engine
