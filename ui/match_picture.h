#pragma once
// A picture of a whole match: the pitch from above, drawn by the game's own
// renderer, with every shot (where from, goal or not) and the pass network
// (each player at his average place, lines as thick as the passes between
// two players), each team's heat map beside it, and the score and the main
// statistics. Drawn offscreen: no display needed.
#include <string>
#include <vector>

#include "match/match_statistics.h"
#include "ui/pitch_markings.h"

namespace engine {
class Engine;
class OffscreenView;
class Scene;
}  // namespace engine

namespace football {

// Everything the picture shows, gathered from the match's statistics.
struct MatchPictureData {
  MatchStats stats;
  int score[2] = {0, 0};
  HeatMap heat[2];
  std::vector<ShotStatistics> shots;
  std::vector<PassStatistics> passes;
  std::vector<PlayerPlace> places;
  engine::Vec2 pitch{PitchDims{}.length, PitchDims{}.width};  // the lines' length and width
};

inline constexpr int kMatchPictureWidth = 1600;
inline constexpr int kMatchPictureHeight = 1000;

MatchPictureData GatherMatchPicture(const MatchStatistics& statistics);

// Where a point of the ground shows in the picture: on the big pitch, and on
// a team's heat map (0 Team_A, 1 Team_B), for a pitch of `pitch` metres.
engine::Vec2 MatchPicturePoint(const engine::Vec3& ground);
engine::Vec2 HeatMapPicturePoint(int team, const engine::Vec3& ground, engine::Vec2 pitch);

// Draws the picture into `view` (kMatchPictureWidth x kMatchPictureHeight):
// `scene` seen from above with the players and the ball left out, and the
// match's marks over it.
void DrawMatchPicture(engine::OffscreenView& view, engine::Scene& scene, const MatchPictureData& data);

// The running match's picture saved as a PNG; false with the reason.
bool SaveMatchPicture(engine::Engine& engine, const std::string& path, std::string* error);

}  // namespace football
