/*
 * Plays an animator controller on a game object. Parameters are kept as floats in values_, shared
 * by all layers, and each layer runs a state machine with a current state and, during a blend, a
 * next one. Step takes the layers in order: EvaluateTransitions may start a transition, Advance
 * moves the playing states on and collects events and root motion, and the layers' moves are
 * merged. After that the events are sent, and DeliverRootMotion offers the move to the object's
 * components or applies it. Setting a controller goes through ResetPlayback, which rebuilds values
 * and layers to fit it.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/animation/animator_requirements.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace engine {
namespace {

using Type = AnimatorControllerParameterType;

// Wraps of one clip past which a single step stops counting (a step far
// longer than its clip would otherwise spin).
constexpr int kMaxWrapsPerStep = 64;

bool HasMotion(const AnimatorState* s) { return s && s->motion.movesRoot(); }

}  // namespace

// ---- controller --------------------------------------------------------------

bool Animator::SetController(const std::string& path) {
  // An animator that is not in a scene yet falls back on the current engine. When no engine is
  // found or the load fails, the function returns false and the controller set before stays in
  // place.
  Engine* e = gameObject() && gameObject()->scene() ? gameObject()->scene()->engine() : Engine::Current();
  if (!e) {
    log::Error("animator controller \"" + path + "\": no engine to load it with");
    return false;
  }
  try {
    auto c = e->assets().Load<AnimatorController>(path);
    if (!c) {
      log::Error(path + ": not an animator controller");
      return false;
    }
    SetController(std::shared_ptr<const AnimatorController>(c));
    // The other overload does not touch the path, so it is recorded here, after the load has
    // succeeded.
    controllerPath_ = path;
    return true;
  } catch (const LoadError& err) {
    log::Error(err.what());
    return false;
  }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  ResetPlayback();
}

// Drops all playback and returns the parameters to their defaults, so values set earlier do not
// survive a change of controller. The playback id moves on even when the controller is null.
void Animator::ResetPlayback() {
  playbackId_ = ++nextPlaybackId_;
  values_.clear();
  layers_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters())
    values_.push_back(p.type == Type::Float ? p.defaultFloat : (p.defaultBool ? 1.0f : 0.0f));
  const auto& layers = controller_->layers();
  layers_.resize(layers.size());
  for (std::size_t l = 0; l < layers.size(); ++l) {
    // The base layer starts at full weight whatever its data says, and SetLayerWeight refuses to
    // change it.
    layers_[l].weight = l == 0 ? 1.0f : layers[l].defaultWeight;
    // Enter reads the parameters to work out the blend inputs, so values_ has to be filled before
    // this loop.
    if (layers[l].defaultState >= 0) layers_[l].current = Enter(static_cast<int>(l), layers[l].defaultState, 0.0f);
  }
}

// ---- parameters --------------------------------------------------------------

void Animator::SetFloat(int id, float value) {
  int i = Index(id);
  if (i < 0 || controller_->parameters()[i].type != Type::Float) return;
  values_[i] = value;
}

// The share covered depends on deltaTime / dampTime: from 0 toward 1 with both at 0.1 the value
// becomes about 0.63. Toward a fixed target, two half steps land where one full step does, so the
// result does not hang on the frame rate. Without damping the value is set at once, whatever
// deltaTime is.
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
  if (dampTime <= 0.0f) {
    SetFloat(id, value);
    return;
  }
  int i = Index(id);
  if (i < 0 || controller_->parameters()[i].type != Type::Float || !(deltaTime > 0.0f)) return;
  // Exponential approach: a time constant of dampTime, no overshoot, and a
  // huge damp time practically holds the value.
  values_[i] += (value - values_[i]) * (1.0f - std::exp(-deltaTime / dampTime));
}

void Animator::SetBool(int id, bool value) {
  int i = Index(id);
  if (i < 0 || controller_->parameters()[i].type != Type::Bool) return;
  values_[i] = value ? 1.0f : 0.0f;
}

// A trigger stays set until a transition that names it starts or ResetTrigger clears it, so it can
// wait over many steps.
void Animator::SetTrigger(int id) {
  int i = Index(id);
  if (i >= 0 && controller_->parameters()[i].type == Type::Trigger) values_[i] = 1.0f;
}

void Animator::ResetTrigger(int id) {
  int i = Index(id);
  if (i >= 0 && controller_->parameters()[i].type == Type::Trigger) values_[i] = 0.0f;
}

bool Animator::GetTrigger(int id) const { return GetBool(id); }

bool Animator::HasParameter(int id) const { return Index(id) >= 0; }

// ---- layers and states -------------------------------------------------------

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount() || !layers_[layer].inTransition) return {};
  return InfoOf(layer, layers_[layer].next);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
  if (!IsInTransition(layer)) return {};
  const LayerPlayback& lp = layers_[layer];
  return {std::min(lp.progress, 1.0f), lp.duration, true};
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].inTransition;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer > 0 && layer < layerCount()) layers_[layer].weight = math::Clamp01(weight);
}

// Cuts to the state at once and drops a running blend; naming the state that already plays
// restarts it. With an unknown layer or state nothing changes and the result is false.
bool Animator::Play(std::string_view fullPath, int layer, float normalizedTime) {
  if (layer < 0 || layer >= layerCount()) return false;
  int s = controller_->layers()[layer].FindState(fullPath);
  if (s < 0) return false;
  LayerPlayback& lp = layers_[layer];
  lp.current = Enter(layer, s, normalizedTime);
  lp.next = {};
  lp.inTransition = false;
  lp.progress = 0.0f;
  return true;
}

// ---- the state machine -------------------------------------------------------

Animator::Playback Animator::Enter(int layer, int state, float offset) const {
  // Only builds the playback; the caller decides whether it becomes the current or the next state.
  // Weights and length are worked out here because Advance does not refresh the inputs on a
  // state's first step.
  Playback p;
  p.state = state;
  p.time = offset;
  const Motion& m = controller_->layers()[layer].states[state].motion;
  m.InitialInputs(values_, p.inputs);
  Weigh(m, p);
  return p;
}

void Animator::Weigh(const Motion& m, Playback& p) const {
  // An empty state gets a length of 1, so its time counts seconds of play and exit times still
  // work.
  if (m.empty()) {
    p.weights.clear();
    p.dominant = -1;
    p.length = 1.0f;
    return;
  }
  m.Weights(p.inputs, p.weights);
  p.dominant = Motion::Dominant(p.weights);
  float length = 0.0f;
  // The leaves share one normalized time, so the blend's length is the weighted mean of theirs:
  // clips of 1.0 and 0.6 seconds at half weight each give 0.8.
  for (std::size_t i = 0; i < p.weights.size(); ++i) length += p.weights[i] * m.leaves[i].clip->length;
  // Advance divides by this length, so a sum near zero falls back to 1.
  p.length = length > 1e-6f ? length : 1.0f;
}

// All conditions must hold, and an empty list always does. Greater and Less are strict, so a value
// equal to the threshold meets neither.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    float v = values_[c.parameter];
    switch (c.mode) {
      case AnimatorCondition::Mode::Greater:
        if (!(v > c.threshold)) return false;
        break;
      case AnimatorCondition::Mode::Less:
        if (!(v < c.threshold)) return false;
        break;
      case AnimatorCondition::Mode::If:
        if (v == 0.0f) return false;
        break;
      case AnimatorCondition::Mode::IfNot:
        if (v != 0.0f) return false;
        break;
    }
  }
  return true;
}

// Clears the triggers this transition asked for and leaves others set. Since values_ is shared, a
// trigger used up by one layer is already gone when the layers after it are evaluated in the same
// step.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const auto& c : t.conditions)
    if (controller_->parameters()[c.parameter].type == Type::Trigger) values_[c.parameter] = 0.0f;
}

void Animator::StartTransition(int layer, const AnimatorTransition& t) {
  ConsumeTriggers(t);
  LayerPlayback& lp = layers_[layer];
  Playback target = Enter(layer, t.destination, t.offset);
  // Without a duration the state is swapped at once; this also keeps Step from dividing by a zero
  // duration.
  if (t.duration <= 0.0f) {
    lp.current = target;
    lp.inTransition = false;
    return;
  }
  lp.next = target;
  lp.inTransition = true;
  lp.progress = 0.0f;
  lp.duration = t.duration;
}

void Animator::EvaluateTransitions(int layer) {
  LayerPlayback& lp = layers_[layer];
  if (lp.current.state < 0 || lp.inTransition) return;  // blends are not interrupted
  const AnimatorControllerLayer& L = controller_->layers()[layer];
  int cur = lp.current.state;
  // Transitions from any state come before the state's own, and within a list the first match
  // wins; at most one starts per layer and step.
  for (const auto& t : L.anyStateTransitions) {
    if (t.destination == cur && !t.canTransitionToSelf) continue;
    // The binary search needs notFrom in ascending order.
    if (std::binary_search(t.notFrom.begin(), t.notFrom.end(), cur)) continue;
    if (!ConditionsHold(t)) continue;
    StartTransition(layer, t);
    return;
  }
  for (const auto& t : L.states[cur].transitions) {
    // The time is not wrapped at the end of a loop, so an exit time of 0.75 is a lower bound that
    // stays met from then on: at 1.3 the transition is still open to its conditions.
    if (t.hasExitTime && lp.current.time < t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    StartTransition(layer, t);
    return;
  }
}

void Animator::Advance(int layer, Playback& p, float dt, std::vector<PendingEvent>& events) {
  const AnimatorState& s = controller_->layers()[layer].states[p.state];
  const Motion& m = s.motion;
  if (!p.fresh && m.UpdateInputs(values_, dt, p.inputs)) Weigh(m, p);
  float spd = StateSpeed(s);
  double prev = p.time;
  // Normalized time grows by seconds over length: dt 0.1 at speed 1 in a motion of 0.5 seconds
  // adds 0.2. It runs on past 1, which is how loops and exit times count plays.
  double now = prev + static_cast<double>(dt) * spd / p.length;
  p.time = now;
  p.step = {};
  if (m.empty()) {
    p.fresh = false;
    return;
  }

  // Events of the leading clip crossed in (prev, now]; the start time counts
  // on a state's first step.
  const AnimationClip& lead = *m.leaves[static_cast<std::size_t>(p.dominant)].clip;
  std::vector<std::pair<double, const AnimationEvent*>> due;
  for (const auto& e : lead.events()) {
    if (!lead.loop) {
      if ((p.fresh ? prev <= e.time : prev < e.time) && e.time <= now) due.push_back({e.time, &e});
      continue;
    }
    // k numbers the plays in which the event falls due. From 0.9 to 1.2 with an event at 0.1, k
    // starts at floor(0.8) + 1 = 1 and kEnd is floor(1.1) = 1, so it fires once, at 1.1. On the
    // first step ceil lets an event exactly at the start time in.
    double lo = prev - e.time;
    double k = p.fresh ? std::ceil(lo) : std::floor(lo) + 1.0;
    double kEnd = std::floor(now - e.time);
    // After an overlong step the latest plays are kept and the oldest dropped.
    k = std::max(k, kEnd - kMaxWrapsPerStep);
    for (k = std::max(k, 0.0); k <= kEnd; k += 1.0) due.push_back({k + e.time, &e});
  }
  // Events were gathered one by one over all their plays, as in 0.1, 1.1, 0.9, 1.9, and must be
  // sent in order of time.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& d : due) events.push_back({d.second});

  // This step's root motion: the weighted moves of the clips' root curves.
  for (std::size_t i = 0; i < p.weights.size(); ++i) {
    float w = p.weights[i];
    if (w <= 1e-5f) continue;
    const MotionLeaf& leaf = m.leaves[i];
    RootDelta d = leaf.clip->RootMotion(prev, now, leaf.mirror);
    p.step.position += d.position * w;
    p.step.yaw += d.yaw * w;
  }
  p.fresh = false;
}

void Animator::Step(float dt) {
  // With nothing to play, the deltas are cleared so that velocity() does not go on reporting an
  // old move.
  if (!controller_ || !(dt > 0.0f)) {
    deltaPosition_ = Vec3(0.0f);
    deltaRotation_ = math::kIdentity;
    lastDt_ = 0.0f;
    return;
  }
  lastDt_ = dt;
  // Handlers may swap the controller; the events below point into this one.
  std::shared_ptr<const AnimatorController> keep = controller_;
  std::vector<PendingEvent> events;
  Vec3 move{0.0f};
  float yaw = 0.0f;
  for (int l = 0; l < layerCount(); ++l) {
    // Transitions are evaluated before the states advance, so a state entered in this step already
    // plays for the whole of dt.
    EvaluateTransitions(l);
    LayerPlayback& lp = layers_[l];
    if (lp.current.state < 0) continue;
    Advance(l, lp.current, dt, events);
    float w = 0.0f;
    if (lp.inTransition) {
      Advance(l, lp.next, dt, events);
      // The duration is in seconds at speed 1: dt 0.05 of a 0.25 second blend adds 0.2. A speed of
      // 0 holds the blend where it is.
      lp.progress += dt * speed_ / lp.duration;
      w = math::Clamp01(lp.progress);
    }
    // Layer 0 always moves the body; an upper layer takes over (by its weight)
    // only while one of its states has a motion of its own.
    const AnimatorState* cs = StateOf(l, lp.current);
    const AnimatorState* ns = lp.inTransition ? StateOf(l, lp.next) : nullptr;
    Vec3 lm = lp.current.step.position * (1.0f - w) + (ns ? lp.next.step.position * w : Vec3(0.0f));
    float ly = lp.current.step.yaw * (1.0f - w) + (ns ? lp.next.step.yaw * w : 0.0f);
    if (l == 0) {
      move = lm;
      yaw = ly;
    } else {
      // The part of the layer's blend whose states have a motion of their own. Fading from a
      // moving state to a still one, at w = 0.25, leaves 0.75.
      float share = (HasMotion(cs) ? 1.0f - w : 0.0f) + (HasMotion(ns) ? w : 0.0f);
      float a = lp.weight * share;
      if (a > 0.0f) {
        // lm already carries the blend shares, so it is scaled by the layer weight alone. At full
        // weight and a share of 0.75 the lower layers keep 0.25 and lm adds its three quarters;
        // scaling it by a would count the share twice.
        move = move * (1.0f - a) + lm * lp.weight;
        yaw = yaw * (1.0f - a) + ly * lp.weight;
      }
    }
    // The blend ends only after its motion has been used. The next state moves over with its time,
    // so it plays on without a jump.
    if (lp.inTransition && lp.progress >= 1.0f) {
      lp.current = lp.next;
      lp.next = {};
      lp.inTransition = false;
      lp.progress = 0.0f;
    }
  }

  // Events wait until the layers have advanced, so a handler that calls Play or swaps the
  // controller cannot upset the loop above. One that throws is logged and the remaining events
  // still go out.
  GameObject* go = gameObject();
  for (const auto& e : events) {
    try {
      go->SendMessage(e.event->function, e.event->argument);
    } catch (const std::exception& ex) {
      log::Error("animation event \"" + e.event->function + "\" on \"" + go->path() + "\" failed: " + ex.what());
    }
  }
  // Comes after the events, so a turn made by a handler counts in the rotation that the move is
  // laid along.
  DeliverRootMotion(move, yaw);
}

void Animator::DeliverRootMotion(const Vec3& move, float yaw) {
  Transform& tr = transform();
  Quat rot = tr.rotation();
  // The clips' moves are in the body's frame at the start of the step.
  deltaPosition_ = rot * move;
  deltaRotation_ = math::AngleAxis(yaw, math::kUp);
  rootPosition_ = tr.position() + deltaPosition_;
  rootRotation_ = glm::normalize(rot * deltaRotation_);

  bool handled = false;
  // Snapshot: handlers may add components. An object has few, so the
  // snapshot mostly fits on the stack (a heap copy each step cost more than
  // the rest of this).
  const auto& all = gameObject()->components();
  constexpr std::size_t kFew = 32;
  Component* few[kFew];
  std::vector<Component*> many;
  Component** comps = few;
  if (all.size() > kFew) {
    many.resize(all.size());
    comps = many.data();
  }
  const std::size_t count = all.size();
  for (std::size_t i = 0; i < count; ++i) comps[i] = all[i].get();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = comps[i];
    if (!c->alive() || !c->HandlesAnimatorMove()) continue;
    // A component that handles the move claims it even while disabled: it is not called then, but
    // the animator does not move the object either.
    handled = true;
    if (c->isActiveAndEnabled()) c->OnAnimatorMove();
  }
  if (!handled && applyRootMotion_) {
    tr.setPosition(rootPosition_);
    tr.setRotation(rootRotation_);
  }
}

Vec3 Animator::velocity() const { return lastDt_ > 0.0f ? deltaPosition_ / lastDt_ : Vec3(0.0f); }

// ---- file fields ---------------------------------------------------------------

void Animator::Reflect(TypeBuilder<Animator>& b) {
  b.Custom(
       "controller",
       [](Animator& a, const Json& j, LoadContext& ctx) {
         if (j.is_null()) {
           a.controllerPath_.clear();
           a.SetController(std::shared_ptr<const AnimatorController>());
           return;
         }
         if (!j.is_string()) {
           ctx.Error("expected the path of an animator controller file (a string) or null");
           return;
         }
         std::string path = j.get<std::string>();
         a.controllerPath_ = path;
         if (!ctx.assets()) {
           ctx.Error("asset references cannot be resolved here");
           return;
         }
         std::shared_ptr<AnimatorController> c;
         try {
           c = ctx.assets()->Load<AnimatorController>(path);
         } catch (const LoadError& e) {
           ctx.ErrorFrom("cannot load animator controller \"" + path + "\"", e);
           return;
         }
         if (!c) {
           ctx.Error("\"" + path + "\" is not an animator controller");
           return;
         }
         a.SetController(std::shared_ptr<const AnimatorController>(c));
         // Once the whole file is built: does the object answer every
         // entry point the clips call, and has the controller what the
         // object's components ask of it?
         ctx.Defer([&a, c, path](LoadContext& d) {
           if (!a.gameObject()) return;
           for (const auto& problem : AnimatorRequirements::Check(*c, *a.gameObject()))
             d.Error("animator controller \"" + path + "\": " + problem);
         });
       },
       [](const Animator& a, const WriteContext&) {
         return a.controllerPath_.empty() ? Json() : Json(a.controllerPath_);
       })
      .Custom(
          "applyRootMotion",
          [](Animator& a, const Json& j, LoadContext& ctx) {
            bool v = true;
            ReadValue(v, j, ctx);
            a.applyRootMotion_ = v;
          },
          Writes(&Animator::applyRootMotion_))
      .Custom(
          "speed",
          [](Animator& a, const Json& j, LoadContext& ctx) {
            float v = 1.0f;
            ReadValue(v, j, ctx);
            // Negative speeds and NaN are refused, since the event search and RootMotion work on
            // time that runs forward. Zero is allowed.
            if (!(v >= 0.0f))
              ctx.Error("the speed must be 0 or more");
            else
              a.speed_ = v;
          },
          Writes(&Animator::speed_));
}

}  // namespace engine
