#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/figure_renderer.h"
#include "platform/render/fonts.h"
#include "platform/render/gl/collectors.h"
#include "platform/render/gl/shader_program.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/venue_renderers.h"

namespace engine {

namespace {

// Uniform locations of the lit program, looked up once.
struct LitUniforms {
  GLint viewProjection, lightViewProjection, localScale;
  GLint color2, color3, params, params2, pattern, hasTexture, unlit;
  GLint texture, mask, shadowMap, shadows, shadowStrength, shadowTexel;
  GLint sunDirection, sunColor, ambient, cameraPosition, fogColor, fogRange;

  void Find(gl::ShaderProgram& p) {
    viewProjection = p.Uniform("uViewProjection");
    lightViewProjection = p.Uniform("uLightViewProjection");
    localScale = p.Uniform("uLocalScale");
    color2 = p.Uniform("uColor2");
    color3 = p.Uniform("uColor3");
    params = p.Uniform("uParams");
    params2 = p.Uniform("uParams2");
    pattern = p.Uniform("uPattern");
    hasTexture = p.Uniform("uHasTexture");
    unlit = p.Uniform("uUnlit");
    texture = p.Uniform("uTexture");
    mask = p.Uniform("uMask");
    shadowMap = p.Uniform("uShadowMap");
    shadows = p.Uniform("uShadows");
    shadowStrength = p.Uniform("uShadowStrength");
    shadowTexel = p.Uniform("uShadowTexel");
    sunDirection = p.Uniform("uSunDirection");
    sunColor = p.Uniform("uSunColor");
    ambient = p.Uniform("uAmbient");
    cameraPosition = p.Uniform("uCameraPosition");
    fogColor = p.Uniform("uFogColor");
    fogRange = p.Uniform("uFogRange");
  }
};

struct Sun {
  Vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
  Vec3 color{1.0f};
  Vec3 ambient{0.3f};
  bool shadows = true;
  float shadowStrength = 0.75f;
};

// The shaders' gamma 2 curve.
Vec3 Linear(const Vec4& c) { return Vec3(c) * Vec3(c); }

Sun SunOf(Scene& scene) {
  Sun sun;
  for (Light* l : scene.FindObjectsOfType<Light>()) {
    if (!l->enabled()) continue;
    sun.direction = math::Normalized(l->transform().forward());
    sun.color = Linear(l->color) * l->intensity;
    sun.ambient = Linear(l->ambientColor) * l->ambientIntensity;
    sun.shadows = l->shadows;
    sun.shadowStrength = math::Clamp01(l->shadowStrength);
    return sun;
  }
  // An afternoon sun when the scene has no light.
  sun.direction = math::Normalized(math::Euler(50.0f, -35.0f, 0.0f) * math::kForward);
  sun.color = Vec3(1.0f, 0.94f, 0.82f) * 1.05f;
  sun.ambient = Linear(Vec4(0.55f, 0.62f, 0.75f, 1.0f)) * 0.55f;
  return sun;
}

// Bounding sphere of a unit mesh placed by `it`.
void ItemBounds(const gl::DrawItem& it, Vec3& centre, float& radius) {
  centre = Vec3(it.model[3]);
  float sx = glm::length(Vec3(it.model[0])), sy = glm::length(Vec3(it.model[1])), sz = glm::length(Vec3(it.model[2]));
  bool capsule = it.mesh == gl::MeshId::Capsule || it.mesh == gl::MeshId::Sphere;
  float extent = capsule ? 1.0f + it.capsuleHalf : 0.87f;
  radius = std::max({sx, sy, sz}) * extent;
}

// Per-item values live in vertex attributes: constants for an item drawn on
// its own, a per-instance array for a batch of plain items of one mesh (most
// of a figure), so that a crowded frame takes few draw calls.
constexpr GLuint kModelAttribute = 4;  // four columns: 4..7
constexpr GLuint kColorAttribute = 8;
constexpr GLuint kHalfAttribute = 9;

struct Instance {
  float model[16];
  float color[4];
  float capsuleHalf;
};

Instance InstanceOf(const gl::DrawItem& it) {
  Instance in;
  const float* m = glm::value_ptr(it.model);
  std::copy(m, m + 16, in.model);
  in.color[0] = it.color.x;
  in.color[1] = it.color.y;
  in.color[2] = it.color.z;
  in.color[3] = it.color.w;
  in.capsuleHalf = it.capsuleHalf;
  return in;
}

void UseInstances(GLuint buffer, std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = sizeof(Instance);
  const std::size_t base = first * sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(kModelAttribute + c);
    glVertexAttribPointer(kModelAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
    glVertexAttribDivisor(kModelAttribute + c, 1);
  }
  glEnableVertexAttribArray(kColorAttribute);
  glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glVertexAttribDivisor(kColorAttribute, 1);
  glEnableVertexAttribArray(kHalfAttribute);
  glVertexAttribPointer(kHalfAttribute, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(Instance, capsuleHalf)));
  glVertexAttribDivisor(kHalfAttribute, 1);
}

void UseSingle(const gl::DrawItem& it) {
  for (GLuint c = 0; c < 4; ++c) {
    glDisableVertexAttribArray(kModelAttribute + c);
    glVertexAttrib4fv(kModelAttribute + c, glm::value_ptr(it.model[static_cast<int>(c)]));
  }
  glDisableVertexAttribArray(kColorAttribute);
  glVertexAttrib4fv(kColorAttribute, glm::value_ptr(it.color));
  glDisableVertexAttribArray(kHalfAttribute);
  glVertexAttrib1f(kHalfAttribute, it.capsuleHalf);
}

bool Plain(const gl::DrawItem& it) {
  return it.pattern == gl::shaders::kPatternNone && !it.texture && !it.mask;
}

// Items drawn together: one mesh, one kind of surface.
struct Batch {
  gl::MeshId mesh;
  float ringInner;
  bool unlit;
  bool doubleSided;
  std::size_t first;  // in the instance buffer
  GLsizei count;
};

struct BatchKey {
  int mesh;
  int ring;
  bool unlit;
  bool doubleSided;
  auto operator<=>(const BatchKey&) const = default;
};

BatchKey KeyOf(const gl::DrawItem& it, bool shadow) {
  int ring = it.mesh == gl::MeshId::Ring ? static_cast<int>(it.ringInner * 100.0f + 0.5f) : 0;
  if (shadow) return {static_cast<int>(it.mesh), ring, false, false};
  return {static_cast<int>(it.mesh), ring, it.unlit, it.doubleSided};
}

}  // namespace

struct SceneRenderer::Impl {
  Settings settings;
  gl::TextureCache textures;
  gl::MeshLibrary meshes;
  gl::DigitAtlas digits;
  gl::PitchMaskCache pitchMasks;
  gl::ShaderProgram lit;
  gl::ShaderProgram shadow;
  LitUniforms u{};
  GLint shadowViewProjection = -1;
  GLuint shadowFbo = 0, shadowTexture = 0;
  GLuint instanceBuffer = 0;
  gl::DrawList items;
  std::vector<Instance> instances;
  std::vector<Batch> batches;        // main pass
  std::vector<Batch> shadowBatches;  // casters
  std::vector<std::size_t> singles;  // items drawn one by one in the main pass
  Stats stats;
  bool ready = false;

  Impl(const AssetDatabase* assets, Settings s) : settings(s), textures(assets) {}
  ~Impl() {
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
  }

  bool MakeShadowMap(std::string* error) {
    const int n = settings.shadowMapSize;
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, n, n, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok && error) *error = "the shadow map framebuffer is incomplete";
    return ok;
  }

  void Collect(Scene& scene, float dt) {
    items.clear();
    gl::CollectContext ctx{textures, digits, pitchMasks, dt};
    for (Renderer* r : scene.FindObjectsOfType<Renderer>()) {
      if (!r->enabled()) continue;
      if (auto* m = dynamic_cast<MeshRenderer*>(r))
        gl::CollectMesh(*m, items, ctx);
      else if (auto* f = dynamic_cast<FigureRenderer*>(r))
        gl::CollectFigure(*f, items, ctx);
      else if (auto* p = dynamic_cast<PitchRenderer*>(r))
        gl::CollectPitch(*p, items, ctx);
      else if (auto* g = dynamic_cast<GoalRenderer*>(r))
        gl::CollectGoal(*g, items, ctx);
      else if (auto* s = dynamic_cast<StandRenderer*>(r))
        gl::CollectStand(*s, items, ctx);
    }
  }

  // Groups the plain items of the main pass and every caster of the shadow
  // pass by mesh, and uploads their per-instance values.
  void MakeBatches() {
    instances.clear();
    batches.clear();
    shadowBatches.clear();
    singles.clear();
    auto group = [&](bool shadow, std::vector<Batch>& out) {
      std::vector<std::pair<BatchKey, std::size_t>> keyed;
      for (std::size_t i = 0; i < items.size(); ++i) {
        const gl::DrawItem& it = items[i];
        if (shadow ? it.castShadow : Plain(it)) keyed.push_back({KeyOf(it, shadow), i});
        else if (!shadow) singles.push_back(i);
      }
      std::stable_sort(keyed.begin(), keyed.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (std::size_t k = 0; k < keyed.size(); ++k) {
        const gl::DrawItem& it = items[keyed[k].second];
        if (k == 0 || keyed[k].first != keyed[k - 1].first)
          out.push_back({it.mesh, it.ringInner, it.unlit && !shadow, it.doubleSided && !shadow, instances.size(), 0});
        instances.push_back(InstanceOf(it));
        ++out.back().count;
      }
    };
    group(false, batches);
    group(true, shadowBatches);
    if (!instanceBuffer) glGenBuffers(1, &instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
  }

  void DrawBatch(const Batch& b) {
    const gl::Mesh& m = meshes.Get(b.mesh, b.ringInner);
    glBindVertexArray(m.vao);
    UseInstances(instanceBuffer, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, b.count);
    ++stats.drawCalls;
  }

  // An orthographic light view around everything that casts a shadow.
  bool FitShadow(const Sun& sun, glm::mat4& lightViewProjection) {
    Vec3 lo(1e9f), hi(-1e9f);
    bool any = false;
    Vec3 up = std::fabs(sun.direction.y) > 0.95f ? math::kForward : math::kUp;
    glm::mat4 view = glm::lookAt(Vec3(0.0f), sun.direction, up);
    for (const auto& it : items) {
      if (!it.castShadow) continue;
      Vec3 c;
      float r;
      ItemBounds(it, c, r);
      Vec3 v = Vec3(view * glm::vec4(c, 1.0f));
      lo = glm::min(lo, v - Vec3(r));
      hi = glm::max(hi, v + Vec3(r));
      any = true;
    }
    if (!any) return false;
    // Keep the map to a sensible area so the texels stay small.
    Vec3 mid = (lo + hi) * 0.5f;
    Vec3 half = glm::min((hi - lo) * 0.5f + Vec3(0.5f), Vec3(90.0f, 90.0f, 1e4f));
    lo = mid - half;
    hi = mid + half;
    // Receivers lie behind the casters as the light sees them (-z).
    glm::mat4 proj = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - 5.0f, -lo.z + 200.0f);
    lightViewProjection = proj * view;
    return true;
  }

  void ShadowPass(const glm::mat4& lightViewProjection) {
    const int n = settings.shadowMapSize;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, n, n);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    shadow.Use();
    glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    for (const Batch& b : shadowBatches) DrawBatch(b);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  void MainPass(const Camera* camera, int width, int height, const Sun& sun, bool shadows,
                const glm::mat4& lightViewProjection) {
    Vec4 bg = camera ? camera->backgroundColor : Vec4(0.2f, 0.2f, 0.22f, 1.0f);
    glViewport(0, 0, width, height);
    glClearColor(bg.x, bg.y, bg.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The engine's view is a mirror of GL's, which turns windings round.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    glm::mat4 viewProjection =
        camera->projectionMatrix(static_cast<float>(width) / static_cast<float>(std::max(height, 1))) *
        camera->viewMatrix();
    lit.Use();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    Vec3 toSun = -sun.direction;
    glUniform3fv(u.sunDirection, 1, glm::value_ptr(toSun));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(sun.color));
    glUniform3fv(u.ambient, 1, glm::value_ptr(sun.ambient));
    Vec3 eye = camera->transform().position();
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(eye));
    glUniform3f(u.fogColor, bg.x, bg.y, bg.z);
    glUniform2f(u.fogRange, 180.0f, std::max(camera->farClipPlane, 400.0f));
    glUniform1i(u.shadows, shadows ? 1 : 0);
    glUniform1f(u.shadowStrength, sun.shadowStrength);
    float texel = 1.0f / static_cast<float>(settings.shadowMapSize);
    glUniform2f(u.shadowTexel, texel, texel);
    glUniform1i(u.texture, 0);
    glUniform1i(u.shadowMap, 1);
    glUniform1i(u.mask, 2);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);

    auto cull = [](bool doubleSided) {
      if (doubleSided)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
    };
    // Plain items by the batch.
    glUniform1i(u.pattern, gl::shaders::kPatternNone);
    glUniform1i(u.hasTexture, 0);
    glUniform3f(u.localScale, 1.0f, 1.0f, 1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.white());
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, textures.white());
    for (const Batch& b : batches) {
      cull(b.doubleSided);
      glUniform1i(u.unlit, b.unlit ? 1 : 0);
      DrawBatch(b);
    }
    // Patterned and pictured items one by one.
    for (std::size_t i : singles) {
      const gl::DrawItem& it = items[i];
      cull(it.doubleSided);
      const gl::Mesh& m = meshes.Get(it.mesh, it.ringInner);
      glBindVertexArray(m.vao);
      UseSingle(it);
      glUniform3fv(u.localScale, 1, glm::value_ptr(it.localScale));
      glUniform4fv(u.color2, 1, glm::value_ptr(it.color2));
      glUniform4fv(u.color3, 1, glm::value_ptr(it.color3));
      glUniform4fv(u.params, 1, glm::value_ptr(it.params));
      glUniform4fv(u.params2, 1, glm::value_ptr(it.params2));
      glUniform1i(u.pattern, it.pattern);
      glUniform1i(u.unlit, it.unlit ? 1 : 0);
      glUniform1i(u.hasTexture, it.texture ? 1 : 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, it.texture ? it.texture : textures.white());
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, it.mask ? it.mask : textures.white());
      glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
      ++stats.drawCalls;
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
  }
};

SceneRenderer::SceneRenderer(const AssetDatabase* assets) : SceneRenderer(assets, Settings{}) {}
SceneRenderer::SceneRenderer(const AssetDatabase* assets, Settings settings)
    : impl_(std::make_unique<Impl>(assets, settings)) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string* error) {
  Impl& m = *impl_;
  if (!m.lit.Build("lit", gl::shaders::kLitVertex, gl::shaders::kLitFragment, error)) return false;
  if (!m.shadow.Build("shadow", gl::shaders::kShadowVertex, gl::shaders::kShadowFragment, error)) return false;
  m.u.Find(m.lit);
  m.shadowViewProjection = m.shadow.Uniform("uLightViewProjection");
  if (!m.MakeShadowMap(error)) return false;
  std::string fontError;
  if (!m.digits.Load(fonts::BoldFont().c_str(), &fontError) && !m.digits.Load(fonts::HudFont().c_str(), &fontError))
    log::Warning("shirt numbers are not drawn: " + fontError + " (package " + fonts::kPackage + ")");
  m.ready = true;
  return true;
}

void SceneRenderer::Render(Scene& scene, const Camera* camera, int width, int height, float dt) {
  Impl& m = *impl_;
  if (!m.ready) return;
  m.stats = Stats{};
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);

  if (camera) m.Collect(scene, dt);
  else m.items.clear();
  m.stats.items = static_cast<int>(m.items.size());
  m.MakeBatches();
  Sun sun = SunOf(scene);
  glm::mat4 lightViewProjection(1.0f);
  bool shadows = camera && m.settings.shadows && sun.shadows && m.FitShadow(sun, lightViewProjection);
  if (shadows) m.ShadowPass(lightViewProjection);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  m.MainPass(camera, width, height, sun, shadows, lightViewProjection);
}

const SceneRenderer::Stats& SceneRenderer::stats() const { return impl_->stats; }
gl::TextureCache& SceneRenderer::textures() { return impl_->textures; }

}  // namespace engine
