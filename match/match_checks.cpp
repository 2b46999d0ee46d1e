/*
 * Two rule checks go over the match scene and append an InvariantBreak for whatever breaks a rule.
 * The area check is stateless: it compares the present positions of players and balls with a box
 * centred on its own object. The stuck check keeps a watch per player in watches_ from one call to
 * the next, an anchor spot and the game time spent near it. It adds a frame's time per call, so it
 * must run once a frame for its clock to be right.
 */
#include "match/match_checks.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "ball/ball_controller.h"
#include "platform/assets/reflect.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "player/player_controller.h"

namespace football {
namespace {

std::string Text(const engine::Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

float FlatDistance(const engine::Vec3& a, const engine::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// ---- inside the boards ------------------------------------------------------

bool PlayAreaCheck::Inside(const engine::Vec3& p) const {
  engine::Vec3 c = transform().position();
  // Both sizes are full lengths, halved here, and size.y runs along z: 113 by 76 around the origin
  // allows x from -56.5 to 56.5 and z from -38 to 38, edges included. A NaN coordinate fails the
  // comparisons and so counts as outside.
  return std::abs(p.x - c.x) <= size.x * 0.5f && std::abs(p.z - c.z) <= size.y * 0.5f && p.y >= c.y + floor;
}

void PlayAreaCheck::CheckInvariants(engine::Scene& scene, std::vector<engine::InvariantBreak>& out) {
  const float top = transform().position().y + ceiling;
  for (PlayerController* p : scene.FindObjectsOfType<PlayerController>()) {
    engine::Vec3 at = p->transform().position();
    if (!Inside(at) || at.y > top)
      out.push_back({"off_pitch", p->gameObject()->path(), "at " + Text(at) + ", outside the pitch and its run-off"});
  }
  for (BallController* ball : scene.FindObjectsOfType<BallController>()) {
    engine::Vec3 at = ball->transform().position();
    // No upper limit for the ball: however high it flies, it is still inside.
    if (!Inside(at)) out.push_back({"ball_out", ball->gameObject()->path(), "at " + Text(at) + ", outside the boards"});
  }
}

void PlayAreaCheck::Reflect(engine::TypeBuilder<PlayAreaCheck>& b) {
  b.Field("size", &PlayAreaCheck::size)
      .Field("floor", &PlayAreaCheck::floor)
      .Field("ceiling", &PlayAreaCheck::ceiling)
      .Validate([](const PlayAreaCheck& c, engine::LoadContext& ctx) {
        // Negated tests, so that NaN, which fails any comparison, is refused too.
        if (!(c.size.x > 0.0f && c.size.y > 0.0f)) ctx.Error("size must be positive on both sides");
        if (!(c.ceiling > c.floor)) ctx.Error("ceiling must be above floor");
      });
}

// ---- nobody stuck -----------------------------------------------------------------

bool StuckCheck::WantsToMove(const PlayerController& player) const {
  const engine::NavMeshAgent* agent = player.Agent();
  if (player.IsIA == false || !player.isOk()) return false;
  if (!agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh()) return false;
  if (!agent->hasPath() || agent->isStopped) return false;
  // The larger distance decides, so an agent that halts at its own stopping distance is not taken
  // for stuck: with 1.0 and 2.5, a player 2 m away has arrived.
  return agent->remainingDistance() > std::max(arrivedDistance, agent->stoppingDistance);
}

void StuckCheck::CheckInvariants(engine::Scene& scene, std::vector<engine::InvariantBreak>& out) {
  const double dt = engine::Time::deltaTime();  // game time: a frozen game waits for nobody
  // Building a new map drops players no longer in the scene; the old pointers serve as keys and
  // are not dereferenced.
  std::map<const PlayerController*, Watch> next;
  for (PlayerController* p : scene.FindObjectsOfType<PlayerController>()) {
    engine::Vec3 at = p->transform().position();
    Watch w;
    w.anchor = at;
    // A player seen for the first time, or with no wish to move, keeps the fresh watch: anchored
    // here, at 0 s.
    if (auto it = watches_.find(p); it != watches_.end() && WantsToMove(*p)) {
      w = it->second;
      if (FlatDistance(at, w.anchor) > moveDistance) {
        w.anchor = at;
        w.seconds = 0.0;
      } else {
        w.seconds += dt;
      }
    }
    if (w.seconds >= stuckSeconds) {
      // Not null here: as stuckSeconds is positive, only a watch carried on after WantsToMove
      // succeeded in this call gets this far.
      const engine::NavMeshAgent* agent = p->Agent();
      char buf[160];
      std::snprintf(buf, sizeof buf, ", %.1f m away, and has stayed within %.2f m of ", agent->remainingDistance(),
                    moveDistance);
      out.push_back({"stuck", p->gameObject()->path(),
                     "wants to reach " + Text(agent->destination()) + buf + Text(w.anchor) + " for " +
                         std::to_string(static_cast<int>(w.seconds)) + " s"});
      // Starting the clock again repeats the report once per stuckSeconds instead of every frame;
      // the anchor stays.
      w.seconds = 0.0;
    }
    next[p] = w;
  }
  watches_ = std::move(next);
}

void StuckCheck::Reflect(engine::TypeBuilder<StuckCheck>& b) {
  b.Field("stuckSeconds", &StuckCheck::stuckSeconds)
      .Field("moveDistance", &StuckCheck::moveDistance)
      .Field("arrivedDistance", &StuckCheck::arrivedDistance)
      .Validate([](const StuckCheck& c, engine::LoadContext& ctx) {
        if (!(c.stuckSeconds > 0.0f)) ctx.Error("stuckSeconds must be positive");
        if (!(c.moveDistance > 0.0f)) ctx.Error("moveDistance must be positive");
        if (!(c.arrivedDistance >= 0.0f)) ctx.Error("arrivedDistance must not be negative");
      });
}

}  // namespace football
