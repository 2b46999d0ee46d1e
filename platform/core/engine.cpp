#include "platform/core/engine.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <stdexcept>

#include "platform/assets/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/text_file.h"

// Several engines may live in one process, each on its own thread or stepped
// in turn on one. Everything a match changes is reached through its engine:
// members here, EngineLocal values for what the engine's and the game's
// class-wide names stand for, and the current engine of each thread, which
// Frame, the scene loads and the destructor set for as long as they run, and
// Engine::Scope for whoever looks in from outside.
namespace engine {

namespace detail {
constinit thread_local Engine* t_currentEngine = nullptr;
}  // namespace detail

namespace {
// Time of a thread that runs no engine (plain records stepped by hand in tests).
constinit thread_local TimeState t_freeTime;

// Engines alive, so that one going away can hand its place in the chain of
// "made before me" to the engines that point at it (they may outlive it).
std::mutex g_liveLock;
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> live;
  return live;
}
}  // namespace

TimeState& Time::State() {
  Engine* e = detail::t_currentEngine;
  return e ? e->timeState() : t_freeTime;
}

Engine* Engine::SetCurrent(Engine* engine) {
  Engine* before = detail::t_currentEngine;
  detail::t_currentEngine = engine;
  detail::t_currentLocals = engine ? &engine->locals_ : &EngineLocals::None();
  return before;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      assets_(config_.assetRoot),
      settings_(config_.dataDir),
      previous_(Current()) {
  {
    std::lock_guard<std::mutex> g(g_liveLock);
    LiveEngines().push_back(this);
  }
  SetCurrent(this);
}

Engine::~Engine() {
  // The scenes' goodbyes (OnDisable, OnDestroy) see this engine's values.
  Engine* before = SetCurrent(this);
  scene_.reset();
  kept_.reset();
  systems_.clear();
  locals_.Clear();
  {
    std::lock_guard<std::mutex> g(g_liveLock);
    auto& live = LiveEngines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    for (Engine* e : live)
      if (e->previous_ == this) e->previous_ = previous_;
  }
  SetCurrent(before == this ? previous_ : before);
}

void Engine::AddSceneSystemFactory(std::function<std::unique_ptr<SceneSystem>(Scene&)> factory) {
  sceneFactories_.push_back(std::move(factory));
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }

std::unique_ptr<EngineSystem> Engine::RemoveSystem(EngineSystem* system) {
  for (auto it = systems_.begin(); it != systems_.end(); ++it) {
    if (it->get() != system) continue;
    std::unique_ptr<EngineSystem> out = std::move(*it);
    systems_.erase(it);
    return out;
  }
  return nullptr;
}

std::unique_ptr<Scene> Engine::MakeScene(const std::string& name) {
  auto s = std::make_unique<Scene>(this, name);
  for (auto& f : sceneFactories_)
    if (auto sys = f(*s)) s->AddSystem(std::move(sys));
  return s;
}

void Engine::MakeCurrent(std::unique_ptr<Scene> s) {
  previousScene_ = scene_ ? scene_->name() : std::string();
  scene_.reset();  // the old scene says goodbye before the new one wakes
  scene_ = std::move(s);
  fixedAccumulator_ = 0.0;
  scene_->Activate();
  for (auto& sys : systems_) sys->SceneChanged(*this, *scene_);
}

Scene& Engine::LoadScene(const std::string& name) {
  // A scene is named, not located: its file is always scenes/<name>.json.
  bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos;
  if (!plain) throw LoadError("\"" + name + "\" is not a scene name (scenes are named without folders)");
  return LoadSceneFile("scenes/" + name + ".json");
}

Scene& Engine::LoadSceneFile(const std::string& relativePath) {
  Scope scope(*this);
  return LoadSceneJson(assets_.ReadJson(relativePath), relativePath);
}

Scene& Engine::LoadSceneFromPath(const std::string& path) {
  std::string text;
  std::string problem = ReadTextFile(path, kMaxDataFileBytes, text);
  if (!problem.empty()) throw LoadError(path + ": " + problem);
  Scope scope(*this);
  return LoadSceneJson(ParseJson(text, path), path);
}

Scene& Engine::LoadSceneJson(const Json& j, const std::string& file) {
  std::string name = file;
  if (j.is_object() && j.contains("name") && j["name"].is_string()) name = j["name"].get<std::string>();
  auto s = MakeScene(name);
  try {
    BuildScene(*s, assets_, j, file);  // throws LoadError; `s` is then dropped unwoken
  } catch (const std::bad_alloc&) {
    throw LoadError(file + ": not enough memory to load it (what it asks for is far too large)");
  } catch (const std::length_error&) {
    throw LoadError(file + ": not enough memory to load it (what it asks for is far too large)");
  }
  std::size_t objects = 0;
  s->ForEachObject([&objects](GameObject&) { ++objects; });
  log::Info("loaded scene \"" + name + "\" from " + file + " (" + std::to_string(objects) + " objects)");
  MakeCurrent(std::move(s));
  return *scene_;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->scene()) return;
  Scope scope(*this);
  if (!kept_) {
    // Kept objects have no physics or navigation: the scene has no facilities.
    kept_ = std::make_unique<Scene>(this, "DontDestroyOnLoad");
    kept_->Activate();
  }
  if (object->scene() == kept_.get()) return;
  object->scene()->MoveTree(object, *kept_);
}

Scene& Engine::NewScene(const std::string& name) {
  Scope scope(*this);
  MakeCurrent(MakeScene(name));
  return *scene_;
}

void Engine::Frame(float realDt) {
  Scope scope(*this);
  TimeState& t = time_;
  t.frameCount++;
  t.unscaledDeltaTime = realDt;
  t.unscaledTime += realDt;
  float dt = realDt * t.timeScale;
  t.deltaTime = dt;
  t.time += dt;

  // 1. input
  for (auto& s : systems_) s->BeginFrame(*this);
  // Kept objects run before the current scene's, phase by phase.
  Scene* scenes[2] = {kept_.get(), scene_.get()};
  auto each = [&](auto&& fn) {
    for (Scene* s : scenes)
      if (s) fn(*s);
  };
  if (scene_ || kept_) {
    // 2. creation and Start
    each([](Scene& s) { s.RunStarts(); });
    // A Start may have kept its object: it runs on from this frame's updates.
    scenes[0] = kept_.get();
    // 3. fixed steps of scaled time
    fixedAccumulator_ += dt;
    int steps = 0;
    const double step = t.fixedDeltaTime;
    while (fixedAccumulator_ + 1e-9 >= step && steps < maxFixedStepsPerFrame && t.timeScale > 0.0f) {
      fixedAccumulator_ -= step;
      ++steps;
      t.inFixedStep = true;
      t.deltaTime = t.fixedDeltaTime;
      each([&](Scene& s) {
        s.RunFixedUpdate();
        for (auto& sys : s.systems()) sys->FixedStep(t.fixedDeltaTime);
      });
      t.inFixedStep = false;
      t.deltaTime = dt;
    }
    // Too far behind, or frozen by a step (a goal): drop the rest.
    if ((steps == maxFixedStepsPerFrame && fixedAccumulator_ > step) || t.timeScale <= 0.0f) fixedAccumulator_ = 0.0;
    // 4. Update, then waiting routines
    each([](Scene& s) {
      s.RunUpdate();
      s.RunRoutines();
    });
    // 5. navigation
    each([&](Scene& s) {
      for (auto& sys : s.systems()) sys->NavigationStep(dt);
    });
    // 6. animation
    each([&](Scene& s) {
      for (auto& sys : s.systems()) sys->AnimationStep(dt);
    });
    // 7. LateUpdate, then end-of-frame destruction
    each([](Scene& s) {
      s.RunLateUpdate();
      s.ProcessDestroyed();
    });
    // In the checking mode: the frame's invariants; a broken one stops the run.
    bool sound = true;
    if (checker_) each([&](Scene& s) { sound = sound && checker_->Run(s, t.frameCount, t.time); });
    if (!sound) {
      const InvariantBreak& b = *checker_->broken();
      failure_ =
          "broken invariant (" + b.kind + ") at frame " + std::to_string(b.frame) + ": " + b.object + ": " + b.detail;
      quit_ = true;
    }
  }
  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    try {
      LoadScene(name);
    } catch (const LoadError& e) {
      // The game cannot go on without the scene it asked for: stop, and say so.
      log::Error(e.what());
      failure_ = e.what();
      quit_ = true;
    }
  }
  // 8. rendering and HUD
  for (auto& s : systems_) s->Render(*this);
}

void Engine::Restart(std::uint64_t seed) {
  const float fixedStep = time_.fixedDeltaTime;
  time_ = TimeState{};
  time_.fixedDeltaTime = fixedStep;
  fixedAccumulator_ = 0.0;
  random_.Seed(seed);
  config_.seed = seed;
}

InvariantChecker& Engine::EnableChecks() {
  if (!checker_) checker_ = std::make_unique<InvariantChecker>();
  return *checker_;
}

const std::optional<InvariantBreak>& Engine::invariantBreak() const {
  static const std::optional<InvariantBreak> none;
  return checker_ ? checker_->broken() : none;
}

long Engine::RunFor(float seconds, float frameDt, long maxFrames) {
  long frames = 0;
  double realElapsed = 0.0;
  while (!quit_ && realElapsed + 1e-9 < seconds && (maxFrames < 0 || frames < maxFrames)) {
    Frame(frameDt);
    realElapsed += frameDt;
    ++frames;
  }
  return frames;
}

}  // namespace engine
