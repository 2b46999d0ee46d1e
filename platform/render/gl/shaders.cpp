/*
 * Two GLSL programs are held here as strings: one shades surfaces with sun, sky, shadow and fog,
 * the other draws the same geometry from the light for depth. Each instance brings a model matrix
 * and a row number, and a row of zero or more points into a float texture with its palette and
 * bone matrices. Both vertex stages apply skin, then model, then projection, and both drop slots
 * of zero alpha, so that shadows match what is seen. The attribute locations and the texel offsets
 * 16 and 32 are typed out in the GLSL and must change together with the constants in shaders.h.
 */
#include "platform/render/gl/shaders.h"

namespace engine::gl::shaders {

// Shared by both vertex programs: the instance's palette and skin, read from
// the instance data texture.
#define INSTANCE_DATA_GLSL                                                                        \
  "uniform highp sampler2D uInstanceData;\n"                                                      \
  "uniform bool uSkinned;\n"                                                                      \
  "mat4 Bone(int row, int bone) {\n"                                                              \
  "  int x = 32 + bone * 3;\n"                                                                    \
  "  vec4 a = texelFetch(uInstanceData, ivec2(x, row), 0);\n"                                     \
  "  vec4 b = texelFetch(uInstanceData, ivec2(x + 1, row), 0);\n"                                 \
  "  vec4 c = texelFetch(uInstanceData, ivec2(x + 2, row), 0);\n"                                 \
  "  return mat4(vec4(a.x, b.x, c.x, 0.0), vec4(a.y, b.y, c.y, 0.0), vec4(a.z, b.z, c.z, 0.0),\n" \
  "              vec4(a.w, b.w, c.w, 1.0));\n"                                                    \
  "}\n"                                                                                           \
  "mat4 Skin(int row, uvec4 bones, vec4 weights) {\n"                                             \
  "  return Bone(row, int(bones.x)) * weights.x + Bone(row, int(bones.y)) * weights.y +\n"        \
  "         Bone(row, int(bones.z)) * weights.z + Bone(row, int(bones.w)) * weights.w;\n"         \
  "}\n"

// A row below zero, such as -1, skips palette and skin. Otherwise slot 5 reads its tint at texel 5
// and its uv shift at texel 21, and bone 2 its matrix rows at texels 38 to 40. Adding 0.5 before
// int() guards against a float just under its whole number. The four weights must sum to 1,
// because the sum ends up in p.w. A hidden vertex gets z 2 with w 1, outside the clip volume, so
// its outputs can stay unwritten. A model scale of 2 along x turns n.x into n.x / 4 * 2, half, as
// an inverse transpose would.
const char* const kLitVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n"
    "layout(location = 3) in vec4 aColor;\n"
    "layout(location = 4) in uvec4 aBones;\n"
    "layout(location = 5) in vec4 aWeights;\n"
    "layout(location = 6) in float aSlot;\n"
    "layout(location = 7) in mat4 aModel;\n"
    "layout(location = 11) in vec4 aInstanceColor;\n"
    "layout(location = 12) in float aInstanceRow;\n" INSTANCE_DATA_GLSL R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uMaterialColor;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
out vec4 vColor;
void main() {
  int row = int(aInstanceRow + 0.5);
  vec4 p = vec4(aPosition, 1.0);
  vec3 n = aNormal;
  vec4 color = aColor * aInstanceColor * uMaterialColor;
  vec2 uv = aUv;
  if (aInstanceRow >= 0.0) {
    int slot = int(aSlot + 0.5);
    vec4 tint = texelFetch(uInstanceData, ivec2(slot, row), 0);
    uv += texelFetch(uInstanceData, ivec2(16 + slot, row), 0).xy;
    color *= tint;
    if (uSkinned) {
      mat4 skin = Skin(row, aBones, aWeights);
      p = skin * p;
      n = mat3(skin) * n;
    }
    if (tint.a <= 0.0) {
      // A hidden slot: every vertex of its triangles beyond the far plane.
      gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
      return;
    }
  }
  vec4 world = aModel * p;
  vWorld = world.xyz;
  // Models are a rotation times a scale, so the normal matrix is the model
  // matrix over the squared column lengths (cheaper than an inverse).
  mat3 m = mat3(aModel);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = normalize(m * (n / s2));
  vUv = uv;
  vColor = color;
  vLight = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

// The #version line must be the very first text, so it follows the opening bracket directly.
// Colours are squared on input, lit, and square-rooted at the end. Cutout drops alpha below 0.5;
// dithered compares alpha with a per-pixel hash, so 0.25 keeps about a quarter of the pixels. The
// mask uses vUv before tiling, so tiling does not move it. Points outside the shadow map count as
// lit; the depth bias grows from 0.0008 facing the sun to 0.0033 edge-on, against self-shadowing.
// A strength of 0.75 leaves a quarter of the sunlight in shadow. Fog covers at most 0.6 of a
// colour.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
in vec4 vColor;
uniform int uSurface;
uniform bool uUnlit;
uniform float uShine;
uniform vec4 uTiling;
uniform sampler2D uTexture;
uniform bool uHasMask;
uniform sampler2D uMask;
uniform vec4 uMaskColor;
uniform vec4 uMaskRect;
uniform sampler2DShadow uShadowMap;
uniform bool uShadows;
uniform float uShadowStrength;
uniform vec3 uSunDirection;   // toward the sun
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

// Gamma 2 stands in for the sRGB curve: close, and cheap on any GPU.
vec3 toLinear(vec3 c) { return c * c; }

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float shadowAt(vec3 n) {
  if (!uShadows) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0008 + 0.0025 * (1.0 - clamp(dot(n, uSunDirection), 0.0, 1.0));
  float z = p.z - bias;
  // One filtered tap: the comparison is blended over four texels.
  float lit = texture(uShadowMap, vec3(p.xy, z));
  return mix(1.0 - uShadowStrength, 1.0, lit);
}

void main() {
  vec3 base = toLinear(vColor.rgb);
  // Pictures store their top row first.
  vec2 uv = vUv * uTiling.xy + uTiling.zw;
  vec4 t = texture(uTexture, vec2(uv.x, 1.0 - uv.y));
  if (uSurface == 3) {
    // Premultiplied, laid over the vertex colour as far as its alpha says.
    float k = vColor.a;
    base = base * (1.0 - t.a * k) + toLinear(t.rgb) * k;
  } else {
    base *= toLinear(t.rgb);
    float alpha = t.a * vColor.a;
    if (uSurface == 1 && alpha < 0.5) discard;
    if (uSurface == 2 && alpha <= hash(gl_FragCoord.xy)) discard;
  }
  if (uHasMask) {
    vec2 m = (vUv - uMaskRect.xy) / uMaskRect.zw;
    if (m.x > 0.0 && m.y > 0.0 && m.x < 1.0 && m.y < 1.0) {
      float cover = texture(uMask, vec2(m.x, 1.0 - m.y)).r;
      base = mix(base, toLinear(uMaskColor.rgb), cover * uMaskColor.a);
    }
  }

  vec3 color;
  if (uUnlit) {
    color = base;
  } else {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float sun = max(dot(n, uSunDirection), 0.0);
    float sky = 0.6 + 0.4 * n.y;
    vec3 v = normalize(uCameraPosition - vWorld);
    vec3 h = normalize(v + uSunDirection);
    float shine = pow(max(dot(n, h), 0.0), 32.0) * uShine;
    float lit = shadowAt(n);
    color = base * (uAmbient * sky + uSunColor * sun * lit) + uSunColor * shine * lit;
  }
  float dist = length(uCameraPosition - vWorld);
  float fog = smoothstep(uFogRange.x, uFogRange.y, dist) * 0.6;
  color = mix(color, toLinear(uFogColor), fog);
  fragColor = vec4(sqrt(color), 1.0);
}
)";

// Repeats the hiding and skinning steps of the lit vertex stage, so a change to one is needed in
// the other or shadows part from their objects. The locations match too, which lets one vertex
// layout serve both programs; normal, uv and colours are left out because depth does not need
// them.
const char* const kShadowVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 4) in uvec4 aBones;\n"
    "layout(location = 5) in vec4 aWeights;\n"
    "layout(location = 6) in float aSlot;\n"
    "layout(location = 7) in mat4 aModel;\n"
    "layout(location = 12) in float aInstanceRow;\n" INSTANCE_DATA_GLSL R"(
uniform mat4 uLightViewProjection;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  if (aInstanceRow >= 0.0) {
    int row = int(aInstanceRow + 0.5);
    if (texelFetch(uInstanceData, ivec2(int(aSlot + 0.5), row), 0).a <= 0.0) {
      gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
      return;
    }
    if (uSkinned) p = Skin(row, aBones, aWeights) * p;
  }
  gl_Position = uLightViewProjection * aModel * p;
}
)";

// Depth is written by the rasteriser, so main stays empty. Nothing is discarded, so a surface
// drawn with it casts its whole triangles, cut-out parts included.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

#undef INSTANCE_DATA_GLSL

}  // namespace engine::gl::shaders
