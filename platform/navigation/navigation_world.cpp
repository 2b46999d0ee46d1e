#include "platform/navigation/navigation_world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/assets/reflect.h"
#include "platform/core/gameobject.h"
#include "platform/core/log.h"
#include "platform/navigation/agents_across_x.h"
#include "platform/navigation/corridor_length.h"
#include "platform/navigation/corridor_move.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/nearest_poly.h"

namespace engine {
namespace {

// How far from an agent's object the mesh may be for the agent to stand on it.
const float kPlaceExtents[3] = {1.0f, 2.0f, 1.0f};
// How far from a destination the mesh may be; the path then ends at the
// nearest point (a ball a little off the pitch is still chased).
const float kDestinationExtents[3] = {25.0f, 10.0f, 25.0f};
// An object moved farther than this by something else is re-placed rather
// than slid along the mesh.
constexpr float kFollowSlideLimit = 2.0f;
// An object this near its agent (across) stands where the agent is.
constexpr float kSamePlace = 1e-5f;
// An agent this near the end of its path has arrived (remaining distance 0).
constexpr float kArriveDistance = 0.05f;
// A destination this near the current one keeps the current path.
constexpr float kSameDestination = 0.001f;
// Braking plans with this share of the acceleration, to stop in time despite
// whole steps.
constexpr float kBrakeShare = 0.9f;
constexpr int kMaxPath = 256;
constexpr int kQueryNodes = 4096;

// Every build in the process gets its own number (engines on several threads build).
std::atomic<std::uint64_t> g_meshBuilds{0};

float Horizontal(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
Vec3 FromDt(const float* p) { return {p[0], p[1], p[2]}; }
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Pending(unsigned char targetState) {
  return targetState == DT_CROWDAGENT_TARGET_REQUESTING || targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

struct NavigationWorld::Detour {
  NavMeshPtr mesh;
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  dtCrowd* crowd = dtAllocCrowd();
  dtQueryFilter filter;                      // every area
  std::vector<dtCrowdAgent*> active;         // the crowd's agents this step
  AgentsAcrossX acrossX;                     // and in order across x
  std::optional<NearestPolySearch> nearest;  // once the query is set up
  ~Detour() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
  }

  // Nearest polygon to `p` within `extents`, and the point on it.
  NearestPoly Find(const Vec3& p, const float* extents, const dtQueryFilter* f = nullptr) const {
    return nearest->Find(p, extents, f ? *f : filter);
  }
  dtPolyRef Nearest(const Vec3& p, const float* extents, Vec3& out, const dtQueryFilter* f = nullptr) const {
    const NearestPoly n = Find(p, extents, f);
    if (n.ref) out = n.point;
    return n.ref;
  }

  // Moves the agent's corridor to `target` and the agent with it.
  void Move(dtCrowdAgent& ag, const float* target) {
    MoveCorridor(ag.corridor, target, *mesh, *query, filter);
    dtVcopy(ag.npos, ag.corridor.getPos());
  }

  // Length of the agent's path from where it stands to its end.
  float PathLength(const dtCrowdAgent& ag) const { return CorridorLength(*query, *mesh, ag.npos, ag.corridor); }
};

namespace {

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  p.collisionQueryRange = std::max(p.radius, 0.1f) * 12.0f;
  p.pathOptimizationRange = std::max(p.radius, 0.1f) * 30.0f;
  // Avoidance without separation: separation bends the paths of agents that
  // mean to come close (a chaser and the one it chases); pushes out of each
  // other still keep bodies apart.
  p.separationWeight = 0.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (a.obstacleAvoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

// The parameters for this step: braking so that the agent comes to rest at
// its stopping distance, or without braking keeping its speed to the end.
dtCrowdAgentParams StepParams(const NavMeshAgent& a, bool onPath, float remaining) {
  dtCrowdAgentParams p = ParamsOf(a);
  if (!onPath) return p;
  // The crowd itself slows agents within two radii of the end, in proportion
  // to the distance left.
  const float slowRadius = 2.0f * p.radius;
  if (!a.autoBraking) {
    if (remaining < slowRadius) p.maxSpeed *= slowRadius / std::max(remaining, 0.01f);
  } else if (p.maxAcceleration > 0.0f) {
    const float toStop = std::max(remaining - a.stoppingDistance, 0.0f);
    p.maxSpeed = std::min(p.maxSpeed, std::sqrt(2.0f * kBrakeShare * p.maxAcceleration * toStop));
  }
  return p;
}

}  // namespace

NavigationWorld::NavigationWorld(Scene& scene) : scene_(scene) {}
NavigationWorld::~NavigationWorld() = default;

void NavigationWorld::Configure(const nlohmann::json& section, LoadContext& ctx) {
  RecordOf<NavBuildSettings>().ReadFields(&settings_, section, ctx);
  settingsChanged_ = true;
}

void NavigationWorld::SceneLoaded() {
  loaded_ = true;
  EnsureMesh();
}

std::vector<WalkableQuad> NavigationWorld::CurrentQuads() const {
  std::vector<WalkableQuad> quads;
  for (const auto& s : surfaces_)
    if (s && s->isActiveAndEnabled()) quads.push_back(s->Quad());
  for (const auto& o : obstacles_)
    if (o && o->isActiveAndEnabled()) quads.push_back(o->Footprint());
  return quads;
}

void NavigationWorld::TakeQuadSources(std::vector<QuadSource>& out) const {
  out.clear();
  for (const auto& s : surfaces_)
    if (const NavMeshSurface* c = s.get())
      out.push_back({c, c->isActiveAndEnabled(), c->transform().version(), c->size, Vec3(0.0f), c->margin, c->area});
    else
      out.push_back({nullptr, false, 0, Vec2(0.0f), Vec3(0.0f), 0.0f, 0});
  for (const auto& o : obstacles_)
    if (const NavMeshObstacle* c = o.get())
      out.push_back({c, c->isActiveAndEnabled(), c->transform().version(), c->size, c->center, 0.0f, 0});
    else
      out.push_back({nullptr, false, 0, Vec2(0.0f), Vec3(0.0f), 0.0f, 0});
}

bool NavigationWorld::QuadSource::SameAs(const QuadSource& o) const {
  // Bit for bit: a -0 read where +0 was could give other quads.
  return component == o.component && on == o.on && version == o.version && area == o.area &&
         std::memcmp(&size, &o.size, sizeof size) == 0 && std::memcmp(&center, &o.center, sizeof center) == 0 &&
         std::memcmp(&margin, &o.margin, sizeof margin) == 0;
}

void NavigationWorld::EnsureMesh() {
  if (!loaded_) return;  // a scene still loading builds once, when it is complete
  if (built_ && !settingsChanged_) {
    // Everything the quads are made of as it was when they were last found
    // equal to the mesh's: they still are, without working them out.
    TakeQuadSources(quadSourcesNow_);
    if (quadSourcesKnown_ &&
        std::equal(quadSourcesNow_.begin(), quadSourcesNow_.end(), quadSources_.begin(), quadSources_.end(),
                   [](const QuadSource& a, const QuadSource& b) { return a.SameAs(b); }))
      return;
    if (CurrentQuads() == builtQuads_) {
      quadSources_.swap(quadSourcesNow_);
      quadSourcesKnown_ = true;
      return;
    }
  }
  Rebuild();
}

bool NavigationWorld::hasMesh() {
  EnsureMesh();
  return dt_ != nullptr;
}

bool NavigationWorld::Rebuild() {
  for (auto& a : agents_)
    if (a) a->slot_ = -1;  // the crowd goes with the old mesh
  dt_.reset();
  meshGeneration_ = ++g_meshBuilds;  // points found on an older mesh are stale
  quadSourcesKnown_ = false;
  builtQuads_ = CurrentQuads();
  floors_.clear();
  for (const auto& q : builtQuads_)
    if (!q.carve) floors_.emplace_back(q);
  settingsChanged_ = false;
  built_ = true;
  warnedFull_ = false;
  if (builtQuads_.empty()) return false;

  std::string error;
  NavMeshPtr mesh = BuildNavMesh(builtQuads_, settings_, error);
  if (!mesh) {
    log::Error("scene \"" + scene_.name() + "\": no navigation mesh: " + error);
    return false;
  }
  auto d = std::make_unique<Detour>();
  d->mesh = std::move(mesh);
  if (!d->query || !d->crowd || dtStatusFailed(d->query->init(d->mesh.get(), kQueryNodes)) ||
      !d->crowd->init(settings_.maxAgents, std::max(settings_.agentRadius * 2.0f, 0.5f), d->mesh.get())) {
    log::Error("scene \"" + scene_.name() + "\": cannot set up navigation");
    return false;
  }
  d->nearest.emplace(*d->mesh, *d->query);
  dtObstacleAvoidanceParams avoid = *d->crowd->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 7;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 3;
  d->crowd->setObstacleAvoidanceParams(0, &avoid);
  dt_ = std::move(d);

  for (auto& a : agents_) {
    if (!a || !a->isActiveAndEnabled()) continue;
    if (PlaceAt(*a, a->transform().position()) && a->hasPath_) Replan(*a);
  }
  return true;
}

// ---- agents -----------------------------------------------------------------

void NavigationWorld::AddSurface(NavMeshSurface* surface) {
  quadSourcesKnown_ = false;
  if (std::find(surfaces_.begin(), surfaces_.end(), Ref<NavMeshSurface>(surface)) == surfaces_.end())
    surfaces_.emplace_back(surface);
}

void NavigationWorld::RemoveSurface(NavMeshSurface* surface) {
  quadSourcesKnown_ = false;
  std::erase_if(surfaces_, [&](const Ref<NavMeshSurface>& s) { return !s || s.get() == surface; });
}

void NavigationWorld::AddObstacle(NavMeshObstacle* obstacle) {
  quadSourcesKnown_ = false;
  if (std::find(obstacles_.begin(), obstacles_.end(), Ref<NavMeshObstacle>(obstacle)) == obstacles_.end())
    obstacles_.emplace_back(obstacle);
}

void NavigationWorld::RemoveObstacle(NavMeshObstacle* obstacle) {
  quadSourcesKnown_ = false;
  std::erase_if(obstacles_, [&](const Ref<NavMeshObstacle>& o) { return !o || o.get() == obstacle; });
}

void NavigationWorld::AddAgent(NavMeshAgent* agent) {
  if (std::find(agents_.begin(), agents_.end(), Ref<NavMeshAgent>(agent)) == agents_.end()) agents_.emplace_back(agent);
  agent->followedObject_ = agent->updatePosition;
  agent->syncedVersion_ = agent->transform().version();
  EnsureMesh();
  if (dt_ && agent->slot_ < 0) PlaceAt(*agent, agent->transform().position());
}

void NavigationWorld::RemoveAgent(NavMeshAgent* agent) {
  Unplace(*agent);
  agent->hasPath_ = agent->pathPending_ = agent->halted_ = agent->velocitySet_ = false;
  agent->desiredVelocity_ = agent->velocity_ = Vec3(0.0f);
  agent->remaining_ = 0.0f;
  std::erase_if(agents_, [&](const Ref<NavMeshAgent>& a) { return !a || a.get() == agent; });
}

bool NavigationWorld::PlaceAt(NavMeshAgent& a, const Vec3& position) {
  Unplace(a);
  Vec3 onMesh;
  if (!dt_ || !Finite(position) || !dt_->Nearest(position, kPlaceExtents, onMesh)) return false;
  const dtCrowdAgentParams params = ParamsOf(a);
  const int slot = dt_->crowd->addAgent(&onMesh.x, &params);
  if (slot < 0) {
    if (std::exchange(warnedFull_, true)) return false;
    log::Warning("scene \"" + scene_.name() + "\": more navigation agents than the crowd holds (maxAgents " +
                 std::to_string(settings_.maxAgents) + ")");
    return false;
  }
  a.slot_ = slot;
  a.position_ = OnSurface(onMesh);
  a.halted_ = false;
  if (dtCrowdAgent* ag = dt_->crowd->getEditableAgent(slot)) dtVset(ag->vel, a.velocity_.x, 0.0f, a.velocity_.z);
  return true;
}

void NavigationWorld::Unplace(NavMeshAgent& a) {
  if (a.slot_ >= 0 && dt_) dt_->crowd->removeAgent(a.slot_);
  a.slot_ = -1;
}

bool NavigationWorld::SetDestination(NavMeshAgent& a, const Vec3& target) {
  if (!dt_ || a.slot_ < 0 || !Finite(target)) return false;
  Vec3 end;
  if (a.askedMesh_ == meshGeneration_ && a.askedTarget_ == target) {
    end = a.askedEnd_;
  } else {
    const NearestPoly n = dt_->Find(target, kDestinationExtents);
    if (!n.ref) return false;
    end = n.point;
    a.askedTarget_ = target;
    a.askedEnd_ = end;
    a.askedRef_ = n.ref;
    a.askedOver_ = n.over;
    a.askedMesh_ = meshGeneration_;
  }
  const Vec3 destination = OnSurface(end);
  if (a.hasPath_ && !a.pathPending_ && math::Distance(destination, a.destination_) < kSameDestination) return true;
  const Vec3 previous = a.destination_;
  const bool hadPath = a.hasPath_;
  a.destination_ = destination;
  a.hasPath_ = true;
  if (Replan(a)) return true;
  a.destination_ = previous;
  a.hasPath_ = hadPath;
  return false;
}

// Plans the path to the agent's destination at once and hands it to the crowd.
bool NavigationWorld::Replan(NavMeshAgent& a) {
  dtCrowdAgent* ag = dt_ ? dt_->crowd->getEditableAgent(a.slot_) : nullptr;
  if (!ag || !ag->active) return false;
  // The destination is mostly the point SetDestination found, snapped to
  // the surface's height: then the search would find that point again.
  Vec3 end;
  dtPolyRef targetRef = 0;
  const NearestPoly asked{static_cast<dtPolyRef>(a.askedRef_), a.askedEnd_, a.askedOver_};
  if (a.askedMesh_ == meshGeneration_ &&
      dt_->nearest->Repeats(asked, a.askedTarget_.y, a.destination_, kDestinationExtents)) {
    targetRef = asked.ref;
    end = asked.point;
  } else {
    targetRef = dt_->Nearest(a.destination_, kDestinationExtents, end);
  }
  const dtPolyRef startRef = ag->corridor.getFirstPoly();
  dtPolyRef path[kMaxPath];
  int n = 0;
  if (!targetRef || !startRef) return false;
  // Nothing in the way: the polygons the straight line crosses. The search
  // through polygons measures them by their edges' middles, and on open
  // ground cut into long thin polygons (round a goal's nets) it may choose
  // a way round the nets for a walk in front of them.
  float hitT = 0.0f, hitNormal[3];
  if (dtStatusFailed(
          dt_->query->raycast(startRef, ag->npos, &end.x, &dt_->filter, &hitT, hitNormal, path, &n, kMaxPath)) ||
      hitT != FLT_MAX || n == 0 || path[n - 1] != targetRef) {
    n = 0;
    if (dtStatusFailed(dt_->query->findPath(startRef, targetRef, ag->npos, &end.x, &dt_->filter, path, &n, kMaxPath)) ||
        n == 0)
      return false;
  }
  const bool partial = path[n - 1] != targetRef;
  if (partial) dt_->query->closestPointOnPoly(path[n - 1], &end.x, &end.x, nullptr);

  dt_->crowd->requestMoveTarget(a.slot_, targetRef, &end.x);
  ag->corridor.setCorridor(&end.x, path, n);
  ag->boundary.reset();
  ag->partial = partial;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0.0f;
  ag->targetPathqRef = DT_PATHQ_INVALID;

  a.destination_ = OnSurface(end);
  a.pathPending_ = false;
  a.halted_ = false;
  a.remaining_ = dt_->PathLength(*ag);
  return true;
}

bool NavigationWorld::Warp(NavMeshAgent& a, const Vec3& position) {
  EnsureMesh();
  if (!dt_ || !a.isActiveAndEnabled()) return false;
  Vec3 onMesh;
  if (!Finite(position) || !dt_->Nearest(position, kPlaceExtents, onMesh)) return false;
  a.velocity_ = Vec3(0.0f);
  a.velocitySet_ = false;
  if (!PlaceAt(a, position)) return false;
  ResetPath(a);
  if (a.updatePosition) a.transform().setPosition(a.position_);
  a.syncedVersion_ = a.transform().version();
  a.followedObject_ = a.updatePosition;
  return true;
}

void NavigationWorld::ResetPath(NavMeshAgent& a) {
  if (dt_ && a.slot_ >= 0) dt_->crowd->resetMoveTarget(a.slot_);
  a.hasPath_ = a.pathPending_ = a.halted_ = false;
  a.remaining_ = 0.0f;
  a.desiredVelocity_ = Vec3(0.0f);
}

void NavigationWorld::Follow(NavMeshAgent& a, const Vec3& position) {
  dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a.slot_);
  if (!Finite(position)) return;
  const float off = Horizontal(position - FromDt(ag->npos));
  // Mostly the object stands where the agent put it, the body's step having
  // moved it only up or down: the agent's place on the mesh is the same.
  if (ag->state == DT_CROWDAGENT_STATE_WALKING && off <= kSamePlace) return;
  if (ag->state == DT_CROWDAGENT_STATE_WALKING && off <= kFollowSlideLimit) {
    dt_->Move(*ag, &position.x);
  } else if (PlaceAt(a, position)) {
    if (a.hasPath_) Replan(a);
  } else {
    return;  // off the mesh: placed again once the object is back near it
  }
  a.position_ = OnSurface(FromDt(dt_->crowd->getAgent(a.slot_)->npos));
}

// Stands an agent within its stopping distance (or stopped) still, and sets
// it going again once it is not.
void NavigationWorld::UpdateStopping(NavMeshAgent& a) {
  if (!a.hasPath_ || a.pathPending_) return;
  const bool stop = a.isStopped || a.remaining_ <= a.stoppingDistance;
  if (stop && !a.halted_) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    dt_->crowd->requestMoveVelocity(a.slot_, zero);
    a.halted_ = true;
  } else if (!stop && a.halted_) {
    Replan(a);
  }
}

// Reads the crowd's results for one agent after the step.
void NavigationWorld::Publish(NavMeshAgent& a, bool movedByVelocity, float dt) {
  dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a.slot_);
  a.pathPending_ = a.hasPath_ && Pending(ag->targetState);
  // A waiting or halted agent is not moved below: its place on the surface,
  // found once, gives both its distance and its position.
  bool placed = false;
  if (!a.hasPath_) {
    a.remaining_ = 0.0f;
  } else if (a.pathPending_ || a.halted_) {
    a.position_ = OnSurface(FromDt(ag->npos));
    placed = true;
    a.remaining_ = math::Distance(a.position_, a.destination_);
    if (!a.pathPending_ && a.remaining_ < kArriveDistance) a.remaining_ = 0.0f;
  } else {
    a.remaining_ = dt_->PathLength(*ag);
    const float arrive = std::max(kArriveDistance, a.autoBraking ? 0.0f : dtVlen(ag->vel) * dt);
    if (a.remaining_ < arrive) {
      // Arrived. Moving on its own the agent settles exactly on the end; a
      // body moved from outside is left where it is.
      if (!movedByVelocity) {
        dt_->Move(*ag, ag->corridor.getTarget());
        dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
        dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
      }
      a.remaining_ = 0.0f;
    }
  }
  if (!movedByVelocity) a.velocity_ = FromDt(ag->vel);
  if (a.hasPath_ && !a.halted_ && !a.pathPending_ && a.remaining_ > 0.0f) {
    Vec3 desired = FromDt(ag->nvel);
    const float len = math::Length(desired);
    if (len > a.speed && len > 0.0f) desired *= a.speed / len;
    a.desiredVelocity_ = desired;
  } else {
    a.desiredVelocity_ = Vec3(0.0f);
  }
  if (!placed) a.position_ = OnSurface(FromDt(ag->npos));
}

void NavigationWorld::WriteObject(NavMeshAgent& a, float dt) {
  Transform& t = a.transform();
  if (a.updatePosition && math::Distance(t.position(), a.position_) > 1e-5f) t.setPosition(a.position_);
  if (a.updateRotation && dt > 0.0f) {
    const Vec3 v = a.velocity();
    if (Horizontal(v) > 0.05f) {
      const float want = std::atan2(v.x, v.z) * math::kRad2Deg;
      const Vec3 f = t.forward();
      const float have = std::atan2(f.x, f.z) * math::kRad2Deg;
      float delta = std::remainder(want - have, 360.0f);
      const float maxTurn = std::max(a.angularSpeed, 0.0f) * dt;
      delta = std::clamp(delta, -maxTurn, maxTurn);
      if (std::abs(delta) > 1e-4f) t.setRotation(math::AngleAxis(have + delta, math::kUp));
    }
  }
  a.syncedVersion_ = t.version();
  a.followedObject_ = a.updatePosition;
}

void NavigationWorld::NavigationStep(float dt) {
  EnsureMesh();
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
  std::vector<NavMeshAgent*> placed;
  for (auto& ref : agents_) {
    NavMeshAgent& a = *ref;
    if (!a.isActiveAndEnabled()) continue;
    if (dt_ && a.slot_ < 0 && PlaceAt(a, a.transform().position())) {
      if (a.hasPath_) Replan(a);
    }
    Transform& t = a.transform();
    if (dt_ && a.slot_ >= 0 && a.updatePosition && (!a.followedObject_ || t.version() != a.syncedVersion_))
      Follow(a, t.position());
    a.followedObject_ = a.updatePosition;
    if (!dt_ || a.slot_ < 0) {  // not on the mesh: it neither moves nor steers
      a.position_ = t.position();
      a.desiredVelocity_ = Vec3(0.0f);
      a.velocitySet_ = false;
      continue;
    }
    UpdateStopping(a);
    placed.push_back(&a);
  }
  if (!dt_) return;

  std::vector<dtCrowdAgent*>& active = dt_->active;
  active.resize(static_cast<std::size_t>(dt_->crowd->getAgentCount()));
  const int activeCount = dt_->crowd->getActiveAgents(active.data(), static_cast<int>(active.size()));
  dt_->acrossX.Sort(active.data(), activeCount);
  for (NavMeshAgent* a : placed) {
    dtCrowdAgentParams params = StepParams(*a, a->hasPath_ && !a->halted_ && !a->pathPending_, a->remaining_);
    if (dt_->acrossX.Alone(*dt_->crowd->getAgent(a->slot_), params.collisionQueryRange))
      params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    dt_->crowd->updateAgentParameters(a->slot_, &params);
  }

  if (dt > 0.0f) {
    dt_->crowd->update(dt, nullptr);
  }

  for (NavMeshAgent* a : placed) {
    dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a->slot_);
    bool moved = false;
    if (a->velocitySet_) {
      // The set velocity replaces the crowd's own for this step; pushes out of
      // other agents stay.
      const Vec3 v(a->setVelocity_.x, 0.0f, a->setVelocity_.z);
      const Vec3 target = FromDt(ag->npos) + (v - FromDt(ag->vel)) * dt;
      if (dt > 0.0f) {
        dt_->Move(*ag, &target.x);
      }
      dtVset(ag->vel, v.x, 0.0f, v.z);
      a->velocity_ = a->setVelocity_;
      a->velocitySet_ = false;
      moved = true;
    }
    Publish(*a, moved, dt);
    WriteObject(*a, dt);
  }
}

bool NavigationWorld::SamplePosition(const Vec3& source, float maxDistance, int areaMask, NavMeshHit& hit) {
  hit = NavMeshHit{};
  hit.position = source;
  EnsureMesh();
  if (!dt_ || !Finite(source) || !(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) return false;
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  const float r = std::max(maxDistance, 1e-4f);
  const float extents[3] = {r, r, r};
  Vec3 onMesh;
  const dtPolyRef ref = dt_->Nearest(source, extents, onMesh, &filter);
  if (!ref) return false;
  onMesh = OnSurface(onMesh);
  const float d = math::Distance(source, onMesh);
  if (d > maxDistance + 1e-4f) return false;
  hit.position = onMesh;
  hit.distance = d;
  hit.hit = true;
  unsigned char area = 0;
  dt_->mesh->getPolyArea(ref, &area);
  hit.mask = 1 << area;
  return true;
}

Vec3 NavigationWorld::OnSurface(const Vec3& p) const {
  // Heights of a voxel mesh sit up to a cell above the real ground; the
  // surfaces are flat, so take the nearest one's exact height.
  const float slack = settings_.cellSize * 2.0f;
  Vec3 best = p;
  float bestGap = settings_.cellHeight * 4.0f + 0.5f;
  for (const auto& q : floors_)
    if (auto y = q.HeightAt(p.x, p.z, slack)) {
      const float gap = std::abs(*y - p.y);
      if (gap < bestGap) {
        bestGap = gap;
        best.y = *y;
      }
    }
  return best;
}

std::vector<Vec3> NavigationWorld::MeshTriangles() {
  std::vector<Vec3> out;
  if (!hasMesh() || !dt_ || !dt_->mesh) return out;
  const dtNavMesh& mesh = *dt_->mesh;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      // A fan over the polygon's corners.
      for (int k = 2; k < poly.vertCount; ++k)
        for (int v : {0, k - 1, k}) out.push_back(FromDt(&tile->verts[poly.verts[v] * 3]));
    }
  }
  return out;
}

std::vector<Vec3> NavigationWorld::AgentPath(const NavMeshAgent& agent) const {
  std::vector<Vec3> out;
  if (!dt_ || agent.slot_ < 0 || !agent.hasPath_) return out;
  const dtCrowdAgent* ag = dt_->crowd->getAgent(agent.slot_);
  if (!ag || !ag->active) return out;
  out.push_back(FromDt(ag->npos));
  for (int i = 0; i < ag->ncorners; ++i) out.push_back(FromDt(&ag->cornerVerts[i * 3]));
  out.push_back(agent.destination_);
  return out;
}

}  // namespace engine
