#include "platform/render/gl/shaders.h"

namespace engine::gl::shaders {

// Capsules share one mesh: vertices of the upper half (aEnd 1) and lower half
// (aEnd -1) of a unit sphere move apart by aCapsuleHalf radii.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aEnd;
// Per item: set as constants for one item, or read per instance for a batch.
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aColor;
layout(location = 9) in float aCapsuleHalf;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uLocalScale;  // mesh units to the metres patterns are laid out in
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec2 vUv;
out vec4 vLight;
out vec4 vColor;
void main() {
  vec3 p = aPosition + vec3(0.0, aEnd * aCapsuleHalf, 0.0);
  vec4 world = aModel * vec4(p, 1.0);
  vWorld = world.xyz;
  // Models are a rotation times a scale, so the normal matrix is the model
  // matrix over the squared column lengths (cheaper than an inverse).
  mat3 m = mat3(aModel);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = normalize(m * (aNormal / s2));
  vLocal = p * uLocalScale;
  vLocalNormal = aNormal;
  vUv = aUv;
  vColor = aColor;
  vLight = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec2 vUv;
in vec4 vLight;
in vec4 vColor;
uniform vec4 uColor2;
uniform vec4 uColor3;
uniform vec4 uParams;
uniform vec4 uParams2;
uniform int uPattern;
uniform bool uHasTexture;
uniform bool uUnlit;
uniform sampler2D uTexture;
uniform sampler2D uMask;
uniform sampler2DShadow uShadowMap;
uniform bool uShadows;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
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

// The 12 pentagon centres of a football (icosahedron vertices) and the 20
// hexagon centres (its face centres); panels are their nearest regions.
vec3 ballPanel(vec3 n, out float seam) {
  const float g = 1.618034;
  vec3 pent[12] = vec3[](vec3(0, 1, g), vec3(0, -1, g), vec3(0, 1, -g), vec3(0, -1, -g),
                         vec3(1, g, 0), vec3(-1, g, 0), vec3(1, -g, 0), vec3(-1, -g, 0),
                         vec3(g, 0, 1), vec3(-g, 0, 1), vec3(g, 0, -1), vec3(-g, 0, -1));
  float best = -2.0, second = -2.0;
  bool bestPent = false;
  for (int i = 0; i < 12; ++i) {
    float d = dot(n, normalize(pent[i]));
    if (d > best) { second = best; best = d; bestPent = true; }
    else if (d > second) { second = d; }
  }
  // Hexagon centres: sums of the three vertices of each face.
  const float ig = 1.0 / 1.618034;
  vec3 hex[20] = vec3[](vec3(1, 1, 1), vec3(-1, 1, 1), vec3(1, -1, 1), vec3(-1, -1, 1),
                        vec3(1, 1, -1), vec3(-1, 1, -1), vec3(1, -1, -1), vec3(-1, -1, -1),
                        vec3(0, ig, g), vec3(0, -ig, g), vec3(0, ig, -g), vec3(0, -ig, -g),
                        vec3(ig, g, 0), vec3(-ig, g, 0), vec3(ig, -g, 0), vec3(-ig, -g, 0),
                        vec3(g, 0, ig), vec3(-g, 0, ig), vec3(g, 0, -ig), vec3(-g, 0, -ig));
  for (int i = 0; i < 20; ++i) {
    float d = dot(n, normalize(hex[i]));
    if (d > best) { second = best; best = d; bestPent = false; }
    else if (d > second) { second = d; }
  }
  seam = 1.0 - smoothstep(0.004, 0.012, best - second);
  return bestPent ? vec3(1.0) : vec3(0.0);
}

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
  float alpha = vColor.a;
  if (uHasTexture && uPattern != 5 && uPattern != 6) {
    // Pictures store their top row first.
    vec2 uv = vec2(vUv.x, 1.0 - vUv.y) * (uPattern == 5 ? uParams.xy : vec2(1.0));
    vec4 t = texture(uTexture, uv);
    base *= toLinear(t.rgb);
    alpha *= t.a;
    if (alpha < 0.5) discard;
  }
  if (uPattern == 1) {
    float seam;
    vec3 panel = ballPanel(normalize(vLocalNormal), seam);
    base = mix(toLinear(uColor2.rgb), base, panel.x);
    base *= 1.0 - 0.6 * seam;
  } else if (uPattern == 2) {
    vec2 c = floor(vLocal.xz / uParams.x + 1e-3);
    if (mod(c.x + c.y, 2.0) > 0.5) base = toLinear(uColor2.rgb);
  } else if (uPattern == 3) {
    // Stripes across the length, slight unevenness, then the white lines.
    float stripe = mod(floor((vLocal.z + uParams.y) / uParams.z), 2.0);
    base = mix(base, toLinear(uColor2.rgb), stripe);
    float grain = hash(floor(vLocal.xz * 4.0)) * 0.06 + hash(floor(vLocal.xz * 0.25)) * 0.05;
    base *= 0.95 + grain;
    vec2 uv = (vLocal.xz - uParams2.xy) / uParams2.zw;
    if (uv.x > 0.0 && uv.y > 0.0 && uv.x < 1.0 && uv.y < 1.0) {
      float line = texture(uMask, uv).r;
      base = mix(base, toLinear(uColor3.rgb) * 0.9, line);
    }
  } else if (uPattern == 4) {
    vec2 q = vUv * uParams.xy / uParams.z;
    vec2 f = abs(fract(q) - 0.5);
    float strand = max(step(0.42, f.x), step(0.42, f.y));
    // Holes smaller than a pixel would flicker: far away the net turns into
    // an even sprinkle of about the strands' coverage.
    vec2 w = fwidth(q);
    float far = clamp(max(w.x, w.y) * 2.0 - 0.5, 0.0, 1.0);
    if (hash(gl_FragCoord.xy) < far) strand = step(hash(gl_FragCoord.yx + 17.0), 0.25);
    if (strand < 0.5) discard;
  } else if (uPattern == 5) {
    if (uHasTexture) {
      // A picture of spectators over the seats: its clear parts (black and
      // transparent, so its mipmaps blend like premultiplied colour) show the seats.
      vec4 t = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y) * uParams.xy);
      base = base * (1.0 - t.a) + toLinear(t.rgb);
    } else {
      vec2 cell = floor(vUv * uParams.xy);
      float h = hash(cell);
      if (h < uParams.z) {
        vec3 shirt = vec3(hash(cell + 1.3), hash(cell + 7.1), hash(cell + 3.7));
        shirt = mix(shirt, vec3(h * 1.2), 0.35);
        vec2 f = fract(vUv * uParams.xy);
        float body = step(abs(f.x - 0.5), 0.3) * step(f.y, 0.8);
        float head = step(length(f - vec2(0.5, 0.82)), 0.16);
        base = mix(base, toLinear(shirt), body);
        base = mix(base, toLinear(vec3(0.85, 0.66, 0.52)) * (0.6 + h), head);
      }
    }
  } else if (uPattern == 6) {
    vec2 uv = mix(uParams.xy, uParams.zw, vUv);
    if (texture(uTexture, uv).r < 0.5) discard;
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
    float shine = pow(max(dot(n, h), 0.0), 32.0) * 0.12;
    float lit = shadowAt(n);
    color = base * (uAmbient * sky + uSunColor * sun * lit) + uSunColor * shine * lit;
  }
  float dist = length(uCameraPosition - vWorld);
  float fog = smoothstep(uFogRange.x, uFogRange.y, dist) * 0.6;
  color = mix(color, toLinear(uFogColor), fog);
  fragColor = vec4(sqrt(color), 1.0);
}
)";

const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in float aEnd;
layout(location = 4) in mat4 aModel;
layout(location = 9) in float aCapsuleHalf;
uniform mat4 uLightViewProjection;
void main() {
  vec3 p = aPosition + vec3(0.0, aEnd * aCapsuleHalf, 0.0);
  gl_Position = uLightViewProjection * aModel * vec4(p, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

}  // namespace engine::gl::shaders
