#pragma once
// Draws a scene as a camera sees it, with OpenGL ES 3.0, into whatever
// framebuffer is bound: every active renderer of the scene, lit by the first
// directional light (or a default sun) with a shadow map.
#include <memory>
#include <string>

namespace engine {

class AssetDatabase;
class Camera;
class Scene;

namespace gl {
class TextureCache;
}

class SceneRenderer {
 public:
  struct Settings {
    int shadowMapSize = 2048;
    bool shadows = true;
  };
  // What the last frame took.
  struct Stats {
    int items = 0;            // draw items the renderers handed over
    int instances = 0;        // of them drawn instanced
    int drawCalls = 0;        // every draw call, the shadow map's included
    int shadowDrawCalls = 0;  // of them for the shadow map
  };

  explicit SceneRenderer(const AssetDatabase* assets);
  SceneRenderer(const AssetDatabase* assets, Settings settings);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Builds programs and meshes in the current GL context; false with the
  // reason when the context cannot run them.
  bool Init(std::string* error);
  // Draws `scene` from `camera` (none: just the clear colour) into a
  // `width` x `height` target; `dt` is the time since the last frame drawn.
  void Render(Scene& scene, const Camera* camera, int width, int height, float dt);

  const Stats& stats() const;
  gl::TextureCache& textures();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
