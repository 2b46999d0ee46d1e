// A frame in few draw calls: the renderers' items are grouped so that every
// mesh drawn with one material is one instanced call (palettes and skins of
// the instances in a data texture), and everything static is merged into
// one mesh per material once and kept while it stays the same.
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gpu_meshes.h"
#include "platform/render/gl/shader_program.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/gl/static_batches.h"
#include "platform/render/gl/texture_cache.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"

namespace engine {

namespace {

using namespace gl::shaders;

// Uniform locations of a program, looked up once.
struct LitUniforms {
  GLint viewProjection, lightViewProjection, materialColor, skinned, instanceData;
  GLint surface, unlit, shine, tiling, texture, hasMask, mask, maskColor, maskRect;
  GLint shadowMap, shadows, shadowStrength, sunDirection, sunColor, ambient, cameraPosition, fogColor, fogRange;

  // Locations belong to one linked program, so this has to run after lit is built, and again if it
  // is ever rebuilt.
  void Find(gl::ShaderProgram& p) {
    viewProjection = p.Uniform("uViewProjection");
    lightViewProjection = p.Uniform("uLightViewProjection");
    materialColor = p.Uniform("uMaterialColor");
    skinned = p.Uniform("uSkinned");
    instanceData = p.Uniform("uInstanceData");
    surface = p.Uniform("uSurface");
    unlit = p.Uniform("uUnlit");
    shine = p.Uniform("uShine");
    tiling = p.Uniform("uTiling");
    texture = p.Uniform("uTexture");
    hasMask = p.Uniform("uHasMask");
    mask = p.Uniform("uMask");
    maskColor = p.Uniform("uMaskColor");
    maskRect = p.Uniform("uMaskRect");
    shadowMap = p.Uniform("uShadowMap");
    shadows = p.Uniform("uShadows");
    shadowStrength = p.Uniform("uShadowStrength");
    sunDirection = p.Uniform("uSunDirection");
    sunColor = p.Uniform("uSunColor");
    ambient = p.Uniform("uAmbient");
    cameraPosition = p.Uniform("uCameraPosition");
    fogColor = p.Uniform("uFogColor");
    fogRange = p.Uniform("uFogRange");
  }
};

// Light values as the shaders take them, with colours already linear and multiplied by their
// intensity. The initial shadows and shadowStrength stay in force when SunOf falls back to its own
// sun.
struct Sun {
  Vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
  Vec3 color{1.0f};
  Vec3 ambient{0.3f};
  bool shadows = true;
  float shadowStrength = 0.75f;
};

// The shaders' gamma 2 curve.
Vec3 Linear(const Vec4& c) { return Vec3(c) * Vec3(c); }

// Takes the first enabled light in the scene's list and ignores the others, so the order of
// FindObjectsOfType decides when there are several.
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
  // These factors are used as they stand, without Linear. The ambient colour below does pass
  // through it: its red is 0.55 * 0.55 * 0.55, about 0.17.
  sun.color = Vec3(1.0f, 0.94f, 0.82f) * 1.05f;
  sun.ambient = Linear(Vec4(0.55f, 0.62f, 0.75f, 1.0f)) * 0.55f;
  return sun;
}

// Per-instance values, read as vertex attributes with a divisor of 1.
struct Instance {
  // Packed floats: model at byte 0, color at 64, row at 80, 84 bytes in all. Prepare uploads this
  // layout unchanged and PointInstances describes it to GL, so they must change together.
  float model[16];
  float color[4];
  float row;
};

// Points the instance attributes of the bound vertex array at the group that starts at first.
// OpenGL ES 3.0 draws take no base instance, so the start goes into the pointers: with first 10,
// base is 840 and colours are read from 904.
void PointInstances(GLuint buffer, std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = sizeof(Instance);
  const std::size_t base = first * sizeof(Instance);
  auto at = [&](std::size_t off) { return reinterpret_cast<void*>(base + off); };
  // A mat4 attribute takes four consecutive locations, one per column, here 16 bytes apart.
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(kModel + c);
    glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) + c * 4 * sizeof(float)));
    glVertexAttribDivisor(kModel + c, 1);
  }
  glEnableVertexAttribArray(kInstanceColor);
  glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
  glVertexAttribDivisor(kInstanceColor, 1);
  glEnableVertexAttribArray(kInstanceRow);
  glVertexAttribPointer(kInstanceRow, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, row)));
  glVertexAttribDivisor(kInstanceRow, 1);
}

// A merged mesh is already in the world, white, without rows.
void PointIdentity() {
  const glm::mat4 id(1.0f);
  // With its array disabled, an attribute has the constant set by glVertexAttrib for all vertices.
  // The enable flags belong to the bound vertex array and the constants to the context, so both
  // are set for each merged draw.
  for (GLuint c = 0; c < 4; ++c) {
    glDisableVertexAttribArray(kModel + c);
    glVertexAttrib4fv(kModel + c, glm::value_ptr(id[static_cast<int>(c)]));
  }
  glDisableVertexAttribArray(kInstanceColor);
  glVertexAttrib4f(kInstanceColor, 1.0f, 1.0f, 1.0f, 1.0f);
  glDisableVertexAttribArray(kInstanceRow);
  // The same mark for "no row" that RowOf returns.
  glVertexAttrib1f(kInstanceRow, -1.0f);
}

// A drawn mesh with one material: one draw call.
struct Group {
  // Shared ownership keeps the mesh alive through both passes, until the next Prepare clears the
  // lists.
  std::shared_ptr<const Mesh> mesh;
  gl::MaterialState material;
  bool merged = false;  // a static batch, already in the world
  // The group's range in the instance buffer, counted in instances. Draw does not read it for
  // merged groups.
  std::size_t first = 0;
  GLsizei count = 0;
};

// Bounding sphere of an item, for fitting the shadow map.
void Bounds(const Mesh& m, const glm::mat4& model, Vec3& centre, float& radius) {
  Vec3 mid = (m.boundsMin() + m.boundsMax()) * 0.5f;
  centre = Vec3(model * glm::vec4(mid, 1.0f));
  // The longest column is the largest axis scale, so with uneven scaling along the axes the sphere
  // is too big rather than too small. A unit cube scaled by (2, 1, 1) gets 0.866 * 2 + 0.05, about
  // 1.78.
  float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  radius = glm::length(m.boundsMax() - m.boundsMin()) * 0.5f * scale + 0.05f;
}

}  // namespace

struct SceneRenderer::Impl {
  Settings settings;
  gl::TextureCache textures;
  gl::GpuMeshes gpuMeshes;
  gl::StaticBatches statics;
  gl::ShaderProgram lit, shadow;
  LitUniforms u{};
  GLint shadowViewProjection = -1, shadowSkinned = -1, shadowInstanceData = -1;
  GLuint shadowFbo = 0, shadowTexture = 0;
  GLuint instanceBuffer = 0, dataTexture = 0;
  // Height of the data texture as last allocated; 0 makes the first Prepare allocate it.
  int dataRows = 0;
  DrawList items;
  std::vector<Instance> instances;
  std::vector<float> rows;  // the instance data texture, kRowTexels x 4 floats a row
  std::vector<Group> main, casters;
  Stats stats;
  int frame = 0;
  bool ready = false;

  Impl(const AssetDatabase* assets, Settings s) : settings(s), textures(assets) {}
  // The GL context that owns these objects must be current here.
  ~Impl() {
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (dataTexture) glDeleteTextures(1, &dataTexture);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
  }

  // Also makes the instance buffer and the data texture, which Prepare fills. Framebuffer 0 is
  // bound on return, so a caller with its own target has to bind that again before Render.
  bool MakeShadowMap(std::string* error) {
    const int n = settings.shadowMapSize;
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, n, n, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns the outcome of comparing a reference depth with the stored one. Linear
    // filtering of this depth format depends on the mode: without it the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    GLenum none = GL_NONE;
    // There is no colour attachment, so colour output is switched off for this framebuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok && error) *error = "the shadow map framebuffer is incomplete";
    glGenBuffers(1, &instanceBuffer);
    glGenTextures(1, &dataTexture);
    glBindTexture(GL_TEXTURE_2D, dataTexture);
    // Plain OpenGL ES 3.0 cannot filter 32-bit float textures, and the default minifying filter
    // expects mipmaps, so both filters are set to nearest.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return ok;
  }

  void Collect(Scene& scene, const Camera& camera, float dt) {
    items.clear();
    RenderView view{camera.transform().position(), dt};
    for (Renderer* r : scene.FindObjectsOfType<Renderer>())
      if (r->enabled()) r->Collect(items, view);
    // Prepare and FitShadow dereference the mesh without a test and rely on this removal.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const DrawItem& it) { return !it.mesh || it.mesh->indices.empty(); }),
                items.end());
  }

  // The row of an item's palette and skin in the data texture, or -1.
  float RowOf(const DrawItem& it) {
    if (!it.palette && !it.skin) return -1.0f;
    // The new row's index is the number of rows so far. The pointer r is taken after resize, which
    // may move the storage. New floats are zero, so bones that are not written below stay zero
    // matrices.
    const std::size_t row = rows.size() / (kRowTexels * 4);
    rows.resize(rows.size() + kRowTexels * 4, 0.0f);
    float* r = rows.data() + row * kRowTexels * 4;
    for (int s = 0; s < Palette::kSlots; ++s) {
      // An item with a skin but no palette gets white and a zero shift in its slots.
      Vec4 c = it.palette ? it.palette->colors[static_cast<std::size_t>(s)] : Vec4(1.0f);
      Vec2 d = it.palette ? it.palette->uvShift[static_cast<std::size_t>(s)] : Vec2(0.0f);
      std::memcpy(r + (kPaletteColors + s) * 4, glm::value_ptr(c), 4 * sizeof(float));
      r[(kPaletteShifts + s) * 4] = d.x;
      r[(kPaletteShifts + s) * 4 + 1] = d.y;
    }
    if (it.skin) {
      // Bones beyond kMaxBones are left out.
      const std::size_t n = std::min<std::size_t>(it.skin->size(), kMaxBones);
      for (std::size_t b = 0; b < n; ++b) {
        const glm::mat4& m = (*it.skin)[b];
        for (int k = 0; k < 3; ++k) {
          // Each bone takes three texels, one per matrix row, with the translation in the fourth
          // float; glm indexes by column first, hence m[c][k]. The bottom row is dropped, being 0
          // 0 0 1 in an affine matrix. Bone 2 starts at texel kSkinStart + 6.
          float* t = r + (kSkinStart + static_cast<int>(b) * 3 + k) * 4;
          for (int c = 0; c < 4; ++c) t[c] = m[c][k];
        }
      }
    }
    return static_cast<float>(row);
  }

  Instance InstanceOf(const DrawItem& it, float row) {
    Instance in;
    std::memcpy(in.model, glm::value_ptr(it.model), sizeof in.model);
    std::memcpy(in.color, glm::value_ptr(it.color), sizeof in.color);
    in.row = row;
    return in;
  }

  // Groups the frame's items into draw calls and uploads what they read.
  void Prepare() {
    instances.clear();
    rows.clear();
    main.clear();
    casters.clear();
    // This local list hides the member of the same name, hence this->statics further down.
    std::vector<std::pair<gl::MaterialState, std::size_t>> statics;
    std::vector<std::size_t> staticCasters;
    struct Keyed {
      std::uint64_t mesh;
      gl::MaterialState material;
      std::size_t item;
    };
    std::vector<Keyed> dynamic, dynamicCasters;
    // Kept by item index, so that an item's entries for the main and the shadow pass share one
    // data row.
    std::vector<float> rowOf(items.size(), -1.0f);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const DrawItem& it = items[i];
      gl::MaterialState m = gl::MaterialState::Of(it.material.get(), textures);
      // Merged meshes are drawn without a data row, where bones would come from, so a skinned item
      // is instanced even when it is static.
      const bool merge = it.isStatic && !it.mesh->skinned;
      if (merge) {
        statics.push_back({m, i});
        if (it.castShadows) staticCasters.push_back(i);
        continue;
      }
      rowOf[i] = RowOf(it);
      dynamic.push_back({it.mesh->id(), m, i});
      // A default material for all casters makes those of one mesh compare equal, so they share
      // one shadow call whatever they look like.
      if (it.castShadows) dynamicCasters.push_back({it.mesh->id(), gl::MaterialState{}, i});
    }
    // Static items: one merged mesh per material, and one for all their shadows.
    std::stable_sort(statics.begin(), statics.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // After the sort equal materials lie together, equal meaning that neither is less than the
    // other. A run includes k itself, so end moves on by at least one. Materials A, A, B give the
    // runs 0 to 2 and 2 to 3.
    for (std::size_t k = 0; k < statics.size();) {
      std::size_t end = k;
      std::vector<const DrawItem*> group;
      while (end < statics.size() && !(statics[k].first < statics[end].first) &&
             !(statics[end].first < statics[k].first))
        group.push_back(&items[statics[end++].second]);
      Group g;
      g.mesh = this->statics.Merged(statics[k].first.Key(), group);
      g.material = statics[k].first;
      g.merged = true;
      g.count = 1;
      main.push_back(std::move(g));
      k = end;
    }
    if (!staticCasters.empty()) {
      std::vector<const DrawItem*> group;
      for (std::size_t i : staticCasters) group.push_back(&items[i]);
      Group g;
      g.mesh = this->statics.Merged("shadow casters", group);
      g.merged = true;
      g.count = 1;
      casters.push_back(std::move(g));
    }
    // Everything else: one instanced call per mesh and material.
    auto instanced = [&](std::vector<Keyed>& list, std::vector<Group>& out) {
      std::stable_sort(list.begin(), list.end(), [](const Keyed& a, const Keyed& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.material < b.material;
      });
      for (std::size_t k = 0; k < list.size(); ++k) {
        const Keyed& e = list[k];
        // A group begins where mesh or material differs from the entry before. Instances are
        // appended in sorted order, so a group's lie side by side: mesh 3 with A, A, B and then
        // mesh 5 with A give first 0, 2, 3 and count 2, 1, 1.
        bool fresh = k == 0 || list[k - 1].mesh != e.mesh || list[k - 1].material < e.material ||
                     e.material < list[k - 1].material;
        if (fresh) {
          Group g;
          g.mesh = items[e.item].mesh;
          g.material = e.material;
          g.first = instances.size();
          out.push_back(std::move(g));
        }
        instances.push_back(InstanceOf(items[e.item], rowOf[e.item]));
        // Entry 0 is always fresh; without that it would be counted into a merged group already in
        // out.
        ++out.back().count;
      }
    };
    // Both lists append to the same instances, so the casters' first values go on from the main
    // groups, and an item that casts a shadow is stored twice.
    instanced(dynamic, main);
    instanced(dynamicCasters, casters);

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Specifying the whole buffer anew lets the driver hand out other storage while earlier draws
    // still read the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
    // At least one row, filled with zeros when no item needed any, so that the texture has storage
    // when it is bound.
    const int n = std::max(1, static_cast<int>(rows.size() / (kRowTexels * 4)));
    if (rows.empty()) rows.assign(kRowTexels * 4, 0.0f);
    glBindTexture(GL_TEXTURE_2D, dataTexture);
    // A changed row count, up or down, allocates the texture again; an equal one overwrites it in
    // place.
    if (n != dataRows) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kRowTexels, n, 0, GL_RGBA, GL_FLOAT, rows.data());
      dataRows = n;
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kRowTexels, n, GL_RGBA, GL_FLOAT, rows.data());
    }
    // Counts buffer entries: 5 instanced items of which 3 cast shadows give 8. Merged items are
    // not included.
    stats.instances = static_cast<int>(instances.size());
    // The sweep comes after grouping, when the new groups already hold their meshes, so a mesh
    // about to be drawn has an owner.
    if (++frame % 120 == 0) {
      gpuMeshes.Sweep();
      this->statics.Sweep();
    }
  }

  // The program in use must be the one skinnedUniform came from. The vertex array is bound before
  // the instance attributes are set because it stores their pointers; a mesh drawn in both passes
  // is pointed anew each time.
  void Draw(const Group& g, GLint skinnedUniform) {
    const gl::GpuMesh& m = gpuMeshes.Get(g.mesh);
    glBindVertexArray(m.vao);
    glUniform1i(skinnedUniform, g.mesh->skinned ? 1 : 0);
    if (g.merged) {
      PointIdentity();
      glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    } else {
      PointInstances(instanceBuffer, g.first);
      glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, g.count);
    }
    // Shadow draws are counted here too, so shadowDrawCalls is a part of drawCalls.
    ++stats.drawCalls;
  }

  // An orthographic light view around everything that casts a shadow.
  bool FitShadow(const Sun& sun, glm::mat4& lightViewProjection) {
    Vec3 lo(1e9f), hi(-1e9f);
    bool any = false;
    // lookAt needs an up vector that is not parallel to the view direction. Within about 18
    // degrees of vertical, kForward takes the place of kUp.
    Vec3 up = std::fabs(sun.direction.y) > 0.95f ? math::kForward : math::kUp;
    // The eye is at the origin, so view only turns the world; the position comes from the box
    // measured below.
    glm::mat4 view = glm::lookAt(Vec3(0.0f), sun.direction, up);
    for (const auto& it : items) {
      if (!it.castShadows) continue;
      Vec3 c;
      float r;
      Bounds(*it.mesh, it.model, c, r);
      Vec3 v = Vec3(view * glm::vec4(c, 1.0f));
      lo = glm::min(lo, v - Vec3(r));
      hi = glm::max(hi, v + Vec3(r));
      any = true;
    }
    // Without casters lo and hi still hold 1e9 and -1e9. Returning false keeps them out of the
    // projection and makes Render skip the pass.
    if (!any) return false;
    // Keep the map to a sensible area so the texels stay small.
    Vec3 mid = (lo + hi) * 0.5f;
    // Half a unit of margin, then at most 90 to each side of the middle. An x span from -10 to 30
    // becomes -10.5 to 30.5; one from -200 to 200 is cut to -90 to 90, and casters beyond that
    // fall outside the map.
    Vec3 half = glm::min((hi - lo) * 0.5f + Vec3(0.5f), Vec3(90.0f, 90.0f, 1e4f));
    lo = mid - half;
    hi = mid + half;
    // Receivers lie behind the casters as the light sees them (-z).
    glm::mat4 proj = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - 5.0f, -lo.z + 200.0f);
    // ortho took near and far as distances along -z, so the signs were turned: lo.z -40 and hi.z
    // -10 give near 5 and far 240.
    lightViewProjection = proj * view;
    return true;
  }

  void BindData(GLint uniform) {
    // Texture units are fixed: 0 the material's texture, 1 the shadow map, 2 the mask, 3 the
    // instance data.
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, dataTexture);
    glUniform1i(uniform, 3);
  }

  void ShadowPass(const glm::mat4& lightViewProjection) {
    const int n = settings.shadowMapSize;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, n, n);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask, so depth writing is enabled before it.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves through rounding.
    glPolygonOffset(2.0f, 4.0f);
    shadow.Use();
    glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    BindData(shadowInstanceData);
    for (const Group& g : casters) {
      Draw(g, shadowSkinned);
      ++stats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // Sets all of a material's state for each group, because the values of the group before are
  // still in force.
  void UseMaterial(const gl::MaterialState& m) {
    if (m.doubleSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    glUniform1i(u.surface, m.surface);
    glUniform1i(u.unlit, m.unlit ? 1 : 0);
    glUniform1f(u.shine, m.shine);
    glUniform4fv(u.materialColor, 1, glm::value_ptr(m.color));
    glUniform4fv(u.tiling, 1, glm::value_ptr(m.tiling));
    glActiveTexture(GL_TEXTURE0);
    // White replaces a missing texture, as GL reads black from a unit without a usable one.
    glBindTexture(GL_TEXTURE_2D, m.texture ? m.texture : textures.white());
    glUniform1i(u.hasMask, m.mask ? 1 : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, m.mask ? m.mask : textures.white());
    glUniform4fv(u.maskColor, 1, glm::value_ptr(m.maskColor));
    glUniform4fv(u.maskRect, 1, glm::value_ptr(m.maskRect));
  }

  void MainPass(const Camera* camera, int width, int height, const Sun& sun, bool shadows,
                const glm::mat4& lightViewProjection) {
    Vec4 bg = camera ? camera->backgroundColor : Vec4(0.2f, 0.2f, 0.22f, 1.0f);
    glViewport(0, 0, width, height);
    glClearColor(bg.x, bg.y, bg.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the frame is just the cleared background.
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
    // The shader gets the way towards the sun, the reverse of the way the light travels.
    Vec3 toSun = -sun.direction;
    glUniform3fv(u.sunDirection, 1, glm::value_ptr(toSun));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(sun.color));
    glUniform3fv(u.ambient, 1, glm::value_ptr(sun.ambient));
    Vec3 eye = camera->transform().position();
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(eye));
    glUniform3f(u.fogColor, bg.x, bg.y, bg.z);
    // Fog takes the background's colour, and its range ends at 400 or later: a far plane of 300
    // gives 180 to 400, one of 1000 gives 180 to 1000.
    glUniform2f(u.fogRange, 180.0f, std::max(camera->farClipPlane, 400.0f));
    // When this is 0 the map may hold an earlier frame's depths and the light matrix is the
    // identity.
    glUniform1i(u.shadows, shadows ? 1 : 0);
    glUniform1f(u.shadowStrength, sun.shadowStrength);
    glUniform1i(u.texture, 0);
    glUniform1i(u.shadowMap, 1);
    glUniform1i(u.mask, 2);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    BindData(u.instanceData);
    for (const Group& g : main) {
      UseMaterial(g.material);
      Draw(g, u.skinned);
    }
    // Unbinding keeps later attribute calls from changing the last mesh's vertex array. Culling
    // and depth testing end up off and front faces counter-clockwise again.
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

// Needs a current GL context. Locations are looked up once both programs are built, and ready is
// set last, so after a failed Init Render does nothing.
bool SceneRenderer::Init(std::string* error) {
  Impl& m = *impl_;
  if (!m.lit.Build("lit", gl::shaders::kLitVertex, gl::shaders::kLitFragment, error)) return false;
  if (!m.shadow.Build("shadow", gl::shaders::kShadowVertex, gl::shaders::kShadowFragment, error)) return false;
  m.u.Find(m.lit);
  m.shadowViewProjection = m.shadow.Uniform("uLightViewProjection");
  m.shadowSkinned = m.shadow.Uniform("uSkinned");
  m.shadowInstanceData = m.shadow.Uniform("uInstanceData");
  if (!m.MakeShadowMap(error)) return false;
  m.ready = true;
  return true;
}

void SceneRenderer::Render(Scene& scene, const Camera* camera, int width, int height, float dt) {
  Impl& m = *impl_;
  if (!m.ready) return;
  m.stats = Stats{};
  // The frame goes to the framebuffer bound on entry. It is asked for before the shadow pass binds
  // its own and is bound again before the main pass.
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);

  if (camera)
    m.Collect(scene, *camera, dt);
  else
    m.items.clear();
  m.stats.items = static_cast<int>(m.items.size());
  m.Prepare();
  Sun sun = SunOf(scene);
  glm::mat4 lightViewProjection(1.0f);
  // FitShadow comes last, so the casters are measured only when camera, settings and sun all allow
  // shadows. It writes the matrix just when it returns true.
  bool shadows = camera && m.settings.shadows && sun.shadows && m.FitShadow(sun, lightViewProjection);
  if (shadows) m.ShadowPass(lightViewProjection);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  m.MainPass(camera, width, height, sun, shadows, lightViewProjection);
}

// Refers to the live counters, which the next Render resets; copy them to keep a frame's values.
const SceneRenderer::Stats& SceneRenderer::stats() const { return impl_->stats; }
gl::TextureCache& SceneRenderer::textures() { return impl_->textures; }

}  // namespace engine
