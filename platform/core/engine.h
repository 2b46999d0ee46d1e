#pragma once
// The engine: time, random source, assets, stored settings, the current scene
// and the frame loop that runs its eight phases.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/asset_database.h"
#include "platform/core/engine_local.h"
#include "platform/core/invariants.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/settings.h"
#include "platform/core/time.h"

namespace engine {

class Engine;

namespace detail {
// The engine current on this thread (Engine::Current).
extern constinit thread_local Engine* t_currentEngine;
}  // namespace detail

// An engine-wide facility (input, window and renderer) with its own steps.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Phase 1: sample devices or the script for this frame.
  virtual void BeginFrame(Engine& /*engine*/) {}
  // A scene finished loading and is now current.
  virtual void SceneChanged(Engine& /*engine*/, Scene& /*scene*/) {}
  // Phase 8: draw (only systems that have a window do anything).
  virtual void Render(Engine& /*engine*/) {}
};

// What the application tells the engine, which names nothing of its own.
struct EngineConfig {
  EngineConfig() = default;
  // The places and the seed of a run (tests and tools name nothing else).
  EngineConfig(std::string assets, std::string data = {}, std::uint64_t seedValue = 1)
      : assetRoot(std::move(assets)), dataDir(std::move(data)), seed(seedValue) {}

  std::string assetRoot;  // the data folder (scenes, templates, data assets); empty: none
  std::string dataDir;    // where stored settings live; empty: in memory only
  std::uint64_t seed = 1;
  // How the application names itself: the window's title, the mark its
  // replay files carry ({"replay": MARK, ...}), and its version (a replay
  // plays exactly only in the version that recorded it).
  std::string title;
  std::string replayMark;
  std::string version;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine this thread works for now, or null: the one whose frame (or
  // scene load, or destruction) runs here, the one a Scope made current, else
  // the one made last on this thread and still alive. Class-wide names of the
  // engine and the game (Time, Input, the ball of the match) resolve through it.
  static Engine* Current() { return detail::t_currentEngine; }
  // Makes `engine` (or none) current on this thread; returns the one before.
  static Engine* SetCurrent(Engine* engine);
  // Makes an engine current on this thread for a scope, and the one before
  // current again at its end: for whoever drives or looks into an engine from
  // outside its frame (tests, tools, a host stepping several matches).
  class Scope {
   public:
    explicit Scope(Engine& engine) : previous_(SetCurrent(&engine)) {}
    ~Scope() { SetCurrent(previous_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Engine* previous_;
  };

  // The values of EngineLocal names that belong to this engine.
  EngineLocals& locals() { return locals_; }

  TimeState& timeState() { return time_; }
  Random& random() { return random_; }
  AssetDatabase& assets() { return assets_; }
  Settings& settings() { return settings_; }
  // What changed in this engine's scenes (ChangeCounts).
  ChangeCounts& changes() { return changes_; }
  const EngineConfig& config() const { return config_; }

  // Facilities of every scene made from now on (physics, navigation, animation).
  void AddSceneSystemFactory(std::function<std::unique_ptr<SceneSystem>(Scene&)> factory);
  void AddSystem(std::unique_ptr<EngineSystem> system);
  // Takes a system out (between frames); null when it is not one of ours.
  std::unique_ptr<EngineSystem> RemoveSystem(EngineSystem* system);
  template <class T>
  T* system() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Loads assets/scenes/<name>.json now and makes it current. On a LoadError
  // nothing of the new scene runs and the current scene stays.
  Scene& LoadScene(const std::string& name);
  Scene& LoadSceneFile(const std::string& relativePath);
  // A scene file the program names itself (tools and tests), anywhere; what
  // it refers to still comes from the asset folder.
  Scene& LoadSceneFromPath(const std::string& path);
  // An empty scene with the engine's facilities, made current (for tests).
  Scene& NewScene(const std::string& name = "Untitled");
  // Loads at the end of the current frame.
  void RequestSceneLoad(const std::string& name) { pendingScene_ = name; }
  Scene* scene() const { return scene_.get(); }
  // The name of the scene the current one took over from ("" for the first).
  const std::string& previousSceneName() const { return previousScene_; }
  // Keeps the object (a root, or made one) and its children across scene
  // loads: it moves to a scene of kept objects that runs beside the current
  // one, before it, in every phase. Not for objects with physics, navigation
  // or animation.
  void DontDestroyOnLoad(GameObject* object);
  // The scene of kept objects, or null before the first one.
  Scene* keptScene() const { return kept_.get(); }

  // One frame of `realDt` seconds: input, starts, fixed steps, Update and
  // routines, navigation, animation, LateUpdate and destruction, rendering.
  void Frame(float realDt);
  // Runs whole frames of `frameDt` until they add up to `seconds` of frame
  // time, unscaled: frozen or slowed time counts in full (or until
  // `maxFrames` frames, or a quit request).
  long RunFor(float seconds, float frameDt, long maxFrames = -1);

  // The run begins again at its first frame, as a fresh engine would: time,
  // frame count and the random source (seeded anew). Two machines that play
  // one match start it so, whatever each ran before. The scene stays until
  // the next load.
  void Restart(std::uint64_t seed);

  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  // Why the engine stopped by itself (a scene load requested in a frame
  // failed), or "" when it did not: the program then ends with a failure.
  const std::string& failure() const { return failure_; }
  int maxFixedStepsPerFrame = 8;

  // The checking mode: after every frame the checker's rules and the scene's
  // own are tested, and the first broken one stops the run (failure() says
  // it, invariantBreak() has it whole).
  InvariantChecker& EnableChecks();
  InvariantChecker* checker() const { return checker_.get(); }
  const std::optional<InvariantBreak>& invariantBreak() const;

 private:
  std::unique_ptr<Scene> MakeScene(const std::string& name);
  Scene& LoadSceneJson(const Json& j, const std::string& file);
  void MakeCurrent(std::unique_ptr<Scene> s);

  // First, so that it goes last: components may use their engine's values
  // while the scenes are torn down.
  EngineLocals locals_;
  EngineConfig config_;
  TimeState time_;
  ChangeCounts changes_;
  Random random_;
  AssetDatabase assets_;
  Settings settings_;
  double fixedAccumulator_ = 0.0;
  std::vector<std::function<std::unique_ptr<SceneSystem>(Scene&)>> sceneFactories_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> kept_;
  std::string pendingScene_;
  std::string previousScene_;
  bool quit_ = false;
  std::string failure_;
  std::unique_ptr<InvariantChecker> checker_;
  Engine* previous_ = nullptr;
};

// The values of the engine a scene belongs to; a scene without an engine
// (a template's check) uses those of the thread's current one.
inline EngineLocals& LocalsOf(const Scene& scene) {
  return scene.engine() ? scene.engine()->locals() : EngineLocals::Current();
}

}  // namespace engine
