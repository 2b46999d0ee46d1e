/*
 * Takes a snapshot of the match and writes it out from either side's point of view as a flat
 * vector, named fields or a small picture. Gather has to come first, as it fills the table of
 * borrowed player pointers that Sample walks. Sample then stores places, velocities and ownership
 * in pitch coordinates, shared by both sides. The Write methods are const and read just that
 * snapshot, turning it by a sign for Team_B, so both agents can be served from one sample.
 * WriteNamed unpacks WriteVector's output, so a change to the vector's layout must be made in
 * both.
 */
#include "observation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ball/ball_controller.h"
#include "match/game_manager.h"
#include "match/player_team.h"
#include "platform/core/scene.h"
#include "player/player_controller.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

namespace agentenv {
namespace {

using football::CampTeam;

// In TeamIndex's order, so that index t means the same team here as in players_ and samples_.
constexpr CampTeam kTeams[2] = {CampTeam::Team_A, CampTeam::Team_B};
constexpr float kHalfLength = 52.5f;
constexpr float kHalfWidth = 34.0f;

// Team_B sees the pitch turned half a circle: it attacks toward +x too.
float SignOf(CampTeam side) { return side == CampTeam::Team_B ? -1.0f : 1.0f; }

}  // namespace

void ObservationSampler::Gather(engine::Scene& scene) {
  // Emptied first, so no pointer from an earlier scene is left in a slot the new one doesn't fill.
  for (auto& team : players_) team.fill(nullptr);
  // From the scene: the game manager gathers its teams only on the first frame.
  for (football::PlayerController* p : scene.FindObjectsOfType<football::PlayerController>()) {
    const football::PlayerTeam* record = p->TeamRecord();
    // Must come before TeamIndex, which would count None as Team_A.
    if (!record || record->Team() == CampTeam::None) continue;
    const int t = TeamIndex(record->Team());
    const int slot = static_cast<int>(record->PlaceMarcation());
    // The first player found keeps the slot; a later one with the same marking is ignored.
    if (slot >= 0 && slot < kSlots && !players_[t][slot]) players_[t][slot] = p;
  }
}

void ObservationSampler::Sample(double gameTime, float timeLeft, const int goals[2], bool restart) {
  const double dt = gameTime - lastTime_;
  // Two samples at the same game time would divide by zero, so velocities are zero then. Otherwise
  // a move of 2 m in 0.1 s gives 20 m/s.
  const bool moving = !restart && dt > 1e-6;
  const float inv = moving ? static_cast<float>(1.0 / dt) : 0.0f;
  lastTime_ = gameTime;
  football::GameManager* gm = football::GameManager::instance.get();
  football::BallController* ball = football::BallController::instance.get();
  const football::PlayerController* owner = ball ? ball->GetMyOwner() : nullptr;
  // Cleared for each sample, so a ball nobody holds any more reads as -1.
  ownerTeam_ = -1;
  ownerSlot_ = -1;
  for (int t = 0; t < 2; ++t) {
    const football::PlayerController* selected = gm ? gm->GetSelectedPlayer(kTeams[t]) : nullptr;
    for (int s = 0; s < kSlots; ++s) {
      PlayerSample& out = samples_[t][s];
      football::PlayerController* p = players_[t][s];
      if (!p) {
        out = PlayerSample{};
        continue;
      }
      const engine::Vec3 at = p->transform().position();
      // Must run before out.position is overwritten below, as it needs the last place. In these
      // Vec2 values y holds the pitch's z.
      out.velocity = moving ? engine::Vec2(at.x - out.position.x, at.z - out.position.z) * inv : engine::Vec2(0.0f);
      out.present = true;
      out.position = at;
      const engine::Vec3 f = p->transform().forward();
      const float len = std::sqrt(f.x * f.x + f.z * f.z);
      // The direction is flattened onto the ground and brought back to length 1; one that points
      // straight up or down gives zero instead of a division by almost nothing.
      out.facing = len > 1e-6f ? engine::Vec2(f.x / len, f.z / len) : engine::Vec2(0.0f);
      const football::SkillVar* stamina = football::PlayerSkillsExtensions::GetSkill_Stamina(p);
      out.stamina = stamina && stamina->MaxValue() > 0.0f ? stamina->CurrentValue() / stamina->MaxValue() : 0.0f;
      out.able = p->isOk();
      // p isn't null here, so with nobody selected, or no owner, the comparison is false.
      out.selected = p == selected;
      out.owns = p == owner;
      if (out.owns) {
        ownerTeam_ = t;
        ownerSlot_ = s;
      }
    }
  }
  const engine::Vec3 b = ball ? ball->transform().position() : engine::Vec3(0.0f);
  ballVelocity_ = moving ? (b - ball_) * inv : engine::Vec3(0.0f);
  ball_ = b;
  goals_[0] = goals[0];
  goals_[1] = goals[1];
  timeLeft_ = timeLeft;
}

void ObservationSampler::WriteVector(CampTeam side, float* out) const {
  // The half turn changes the sign of x and z; heights stay as they are.
  const float s = SignOf(side);
  const int own = TeamIndex(side);
  out[0] = s * ball_.x;
  out[1] = ball_.y;
  out[2] = s * ball_.z;
  out[3] = s * ballVelocity_.x;
  out[4] = ballVelocity_.y;
  out[5] = s * ballVelocity_.z;
  out[6] = ownerTeam_ < 0 ? 1.0f : 0.0f;
  out[7] = ownerTeam_ == own ? 1.0f : 0.0f;
  out[8] = ownerTeam_ >= 0 && ownerTeam_ != own ? 1.0f : 0.0f;
  out[9] = static_cast<float>(goals_[own]);
  out[10] = static_cast<float>(goals_[1 - own]);
  out[11] = timeLeft_;
  float* w = out + kHeaderFloats;
  // The agent's own team comes first whichever it is, so its slots start at float 12 and the
  // opponents' at 12 + 11 * 11 = 133.
  for (int t : {own, 1 - own}) {
    for (int slot = 0; slot < kSlots; ++slot, w += kPlayerFloats) {
      const PlayerSample& p = samples_[t][slot];
      if (!p.present) {
        std::fill(w, w + kPlayerFloats, 0.0f);
        continue;
      }
      w[0] = 1.0f;
      w[1] = s * p.position.x;
      w[2] = s * p.position.z;
      w[3] = s * p.facing.x;
      w[4] = s * p.facing.y;
      w[5] = s * p.velocity.x;
      w[6] = s * p.velocity.y;
      w[7] = p.stamina;
      w[8] = p.able ? 1.0f : 0.0f;
      w[9] = p.selected ? 1.0f : 0.0f;
      w[10] = p.owns ? 1.0f : 0.0f;
    }
  }
}

void ObservationSampler::WriteNamed(CampTeam side, NamedObservation& out) const {
  float v[kVectorSize];
  WriteVector(side, v);
  std::memcpy(out.ballPosition, v, sizeof out.ballPosition);
  std::memcpy(out.ballVelocity, v + 3, sizeof out.ballVelocity);
  // Flags in the vector are exactly 0 or 1, so 0.5 separates them without comparing floats for
  // equality.
  out.ballOwnerTeam = v[7] > 0.5f ? 1 : v[8] > 0.5f ? 2 : 0;
  out.ballOwnerPlayer = ownerSlot_;
  out.score[0] = static_cast<int>(v[9]);
  out.score[1] = static_cast<int>(v[10]);
  out.timeLeft = v[11];
  const float* r = v + kHeaderFloats;
  for (auto& team : out.team) {
    team.selected = -1;
    for (int slot = 0; slot < kSlots; ++slot, r += kPlayerFloats) {
      team.present[slot] = r[0];
      team.position[slot][0] = r[1];
      team.position[slot][1] = r[2];
      team.facing[slot][0] = r[3];
      team.facing[slot][1] = r[4];
      team.velocity[slot][0] = r[5];
      team.velocity[slot][1] = r[6];
      team.stamina[slot] = r[7];
      team.able[slot] = r[8];
      if (r[9] > 0.5f) team.selected = slot;
    }
  }
}

void ObservationSampler::WriteMinimap(CampTeam side, std::uint8_t* out) const {
  std::memset(out, 0, kMinimapSize);
  const float s = SignOf(side);
  auto mark = [out](float x, float z, int plane) {
    // The centre spot falls on column 52.5 / 105 * 96 = 48 and row 36. Rows count down from +z, so
    // z = 34 is row 0.
    int col = static_cast<int>(std::floor((x + kHalfLength) / (2.0f * kHalfLength) * kMinimapWidth));
    int row = static_cast<int>(std::floor((kHalfWidth - z) / (2.0f * kHalfWidth) * kMinimapHeight));
    // Stops one short of the last cell to leave room for the 2 x 2 block: x = 52.5 gives 96,
    // clamped to 94, and fills 94 and 95. Whatever is off the pitch shows at its edge.
    col = std::clamp(col, 0, kMinimapWidth - 2);
    row = std::clamp(row, 0, kMinimapHeight - 2);
    for (int r = row; r < row + 2; ++r)
      for (int c = col; c < col + 2; ++c) out[(r * kMinimapWidth + c) * kMinimapPlanes + plane] = 255;
  };
  const int own = TeamIndex(side);
  for (int t = 0; t < 2; ++t) {
    for (const PlayerSample& p : samples_[t]) {
      if (!p.present) continue;
      mark(s * p.position.x, s * p.position.z, t == own ? 0 : 1);
      if (t == own && p.selected) mark(s * p.position.x, s * p.position.z, 3);
    }
  }
  mark(s * ball_.x, s * ball_.z, 2);
}

}  // namespace agentenv
