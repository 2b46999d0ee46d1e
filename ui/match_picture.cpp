// The picture of the match. The big pitch on the left is the venue drawn by
// the scene renderer from straight above (so the ground maps evenly onto the
// picture), with the players, the ball and the HUD left out; the marks are
// drawn over it through the same camera. The two heat maps on the right are
// plain pitch diagrams, the statistics run along the bottom.
#include "ui/match_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "ball/ball_controller.h"
#include "control/multi_selection.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/hud/offscreen_view.h"
#include "platform/hud/overlay_painter.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "player/player_controller.h"
#include "ui/pitch_markings.h"

namespace football {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Indexed by team number, 0 for Team_A and 1 for Team_B, the same order as the heat maps, the
// score and the table rows.
const Vec4 kTeamColor[2] = {{0.93f, 0.26f, 0.20f, 1.0f}, {0.22f, 0.52f, 1.0f, 1.0f}};
const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 kInk{0.92f, 0.94f, 0.97f, 1.0f};
const Vec4 kDim{0.66f, 0.70f, 0.78f, 1.0f};
const Vec4 kPanel{0.07f, 0.09f, 0.13f, 1.0f};

// Where the big pitch and the heat maps sit in the picture.
constexpr float kTop = 118.0f;
constexpr Vec2 kMainCentre{548.0f, 470.0f};
// A pitch of 105 by 68 m would cover about 977 by 632 pixels, x from 60 to 1036 and y from 154 to
// 786, which fits between the title, the heat maps and the table. A larger scale has to be checked
// against all three.
constexpr float kMainScale = 9.3f;  // pixels a metre
constexpr float kHeatLeft = 1100.0f;
constexpr float kHeatWidth = 480.0f;
// The second panel starts 348 pixels below the first, so a panel's caption and diagram together
// have to stay under that height; see HeatDiagram for how the height follows from the pitch.
constexpr float kHeatTops[2] = {132.0f, 480.0f};
constexpr float kTableTop = 850.0f;

Vec4 WithAlpha(Vec4 c, float a) { return {c.x, c.y, c.z, a}; }

// The format must take exactly one double. Text longer than 31 characters is cut off by snprintf,
// not written past the buffer.
std::string Number(double v, const char* format) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// The part of a player's name after the team's prefix ("A_9" -> "9").
std::string ShortName(const std::string& name) {
  auto u = name.rfind('_');
  return u == std::string::npos ? name : name.substr(u + 1);
}

// ---- the camera over the pitch -------------------------------------------------------

// A camera straight above the pitch that puts its centre at kMainCentre, at
// kMainScale pixels a metre, with world x to the right and z up the picture.
void PlaceCamera(engine::Camera& camera) {
  camera.fieldOfView = 50.0f;
  camera.nearClipPlane = 1.0f;
  camera.farClipPlane = 600.0f;
  camera.backgroundColor = Vec4(0.05f, 0.07f, 0.10f, 1.0f);
  // Half the picture's height has to span half the field of view, hence the tangent of 25 degrees:
  // 1000 / (2 * 9.3 * 0.466) puts the camera about 115 m up. The 25 is half of fieldOfView, so the
  // two change together.
  const float height = kMatchPictureHeight / (2.0f * kMainScale * std::tan(engine::math::kDeg2Rad * 25.0f));
  // The camera stands over the middle of the picture, not of the pitch. To show the pitch's centre
  // at x 548 instead of 800 it moves (800 - 548) / 9.3, about 27 m, to the right; for y 470
  // instead of 500 it moves about 3.2 m towards negative z.
  const float x = (kMatchPictureWidth * 0.5f - kMainCentre.x) / kMainScale;
  const float z = (kMainCentre.y - kMatchPictureHeight * 0.5f) / kMainScale;
  camera.transform().setPosition(Vec3(x, height, z));
  camera.transform().setRotation(engine::math::Euler(Vec3(90.0f, 0.0f, 0.0f)));
}

Vec2 OnMain(const engine::Camera& camera, const Vec3& world) {
  // The height is dropped because the view has perspective: a point above the ground would land
  // further from the middle of the picture than the spot below it.
  const Vec3 s = camera.WorldToScreenPoint(Vec3(world.x, 0.0f, world.z));
  return {s.x, s.y};
}

// ---- a pitch diagram ----------------------------------------------------------------------

struct Diagram {
  Vec2 origin;  // the picture point of the pitch's centre
  float scale;  // pixels a metre
  // Picture y runs downwards while z runs up the pitch, hence the minus. At 4 pixels a metre,
  // At(10, 5) lies 40 pixels right of the origin and 20 above it.
  Vec2 At(float x, float z) const { return origin + Vec2(x, -z) * scale; }
};

void DrawLines(engine::OverlayPainter& p, const Diagram& d, Vec2 pitch, const Vec4& color, float width) {
  const float hx = pitch.x * 0.5f, hz = pitch.y * 0.5f;
  auto line = [&](float x0, float z0, float x1, float z1) { p.Line(d.At(x0, z0), d.At(x1, z1), color, width); };
  auto box = [&](float x0, float z0, float x1, float z1) {
    line(x0, z0, x1, z0);
    line(x1, z0, x1, z1);
    line(x1, z1, x0, z1);
    line(x0, z1, x0, z0);
  };
  // Only the outline and the halfway line follow the `pitch` argument. The circle and the boxes
  // keep their standard sizes in metres, so they do not stretch with a pitch of another size.
  const PitchDims m;  // the markings of a standard pitch
  box(-hx, -hz, hx, hz);
  line(0.0f, -hz, 0.0f, hz);
  p.Circle(d.origin, m.centreCircleRadius * d.scale, color, width);
  for (float side : {-1.0f, 1.0f}) {
    // `side` mirrors each box to the other end: the boxes reach inwards from the goal line at side
    // * hx, while the goal reaches 2 m outwards.
    box(side * hx, -m.penaltyAreaWidth * 0.5f, side * (hx - m.penaltyAreaDepth), m.penaltyAreaWidth * 0.5f);
    box(side * hx, -m.goalAreaWidth * 0.5f, side * (hx - m.goalAreaDepth), m.goalAreaWidth * 0.5f);
    box(side * hx, -3.66f, side * (hx + 2.0f), 3.66f);  // the goal
  }
}

// A heat map's grid, smoothed, at `step` metres a cell, scaled to 0..1.
std::vector<float> Smoothed(const HeatMap& h, int step, int& columns, int& rows) {
  // Rounded up, so a remainder still gets a cell: 7 fine columns at step 2 give 4. Both counts are
  // set before the early return below, so the caller's loops match the returned vector even for an
  // empty map.
  columns = (h.columns + step - 1) / step;
  rows = (h.rows + step - 1) / step;
  std::vector<float> out(static_cast<std::size_t>(columns * rows), 0.0f);
  if (h.seconds.empty()) return out;
  const int reach = 3;  // cells of the fine grid each side, a gaussian of 1.5
  float best = 0.0f;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // The fine cell in the middle of the coarse one, where the kernel is centred: with step 2,
      // coarse column 0 samples around fine column 1. For a rounded-up last column this can lie
      // just outside the grid, where the bounds check below still lets its neighbours count.
      const int fc = c * step + step / 2, fr = r * step + step / 2;
      float sum = 0.0f;
      for (int dr = -reach; dr <= reach; ++dr)
        for (int dc = -reach; dc <= reach; ++dc) {
          const int x = fc + dc, y = fr + dr;
          if (x < 0 || y < 0 || x >= h.columns || y >= h.rows) continue;
          // 4.5 is 2 * 1.5 * 1.5, the gaussian's divisor. A cell three to the side still weighs
          // about 0.14, a corner of the window about 0.02. The weights are not normalised, as
          // dividing by the peak removes any common factor.
          sum += h.At(x, y) * std::exp(-static_cast<float>(dc * dc + dr * dr) / 4.5f);
        }
      out[static_cast<std::size_t>(r * columns + c)] = sum;
      best = std::max(best, sum);
    }
  // The busiest cell becomes 1 and the rest follow in proportion. Each team is scaled by its own
  // peak, so equal colours on the two maps do not mean equal time. The check avoids dividing by
  // zero when nobody was recorded.
  if (best > 0.0f)
    for (float& v : out) v /= best;
  return out;
}

// From clear through the team's colour to a light, hot centre.
Vec4 HeatColor(int team, float v) {
  const Vec4 base = kTeamColor[team];
  const Vec4 hot = team == 0 ? Vec4(1.0f, 0.92f, 0.35f, 1.0f) : Vec4(0.55f, 1.0f, 1.0f, 1.0f);
  // The colour stays the team's own up to 0.5 and only then moves towards the hot one, while the
  // opacity grows from the start: 0.5 gives the plain team colour at 0.70, and 0.75 gives a
  // halfway blend at the 0.95 cap.
  const float t = std::clamp((v - 0.5f) / 0.5f, 0.0f, 1.0f);
  Vec4 c = base + (hot - base) * t;
  c.w = std::clamp(0.15f + v * 1.1f, 0.0f, 0.95f);
  return c;
}

Diagram HeatDiagram(int team, Vec2 pitch) {
  // The 8 m are a margin of 4 m on each side, the same 4 m DrawHeatPanel adds to its green field.
  // A 108 by 68 m pitch gets 464 / 116 = 4 pixels a metre and is 304 high, which with the 30
  // pixels for the caption ends at 466, above the second panel at 480.
  const float scale = (kHeatWidth - 16.0f) / (pitch.x + 8.0f);
  const float height = (pitch.y + 8.0f) * scale;
  return {Vec2(kHeatLeft + kHeatWidth * 0.5f, kHeatTops[team] + 30.0f + height * 0.5f), scale};
}

void DrawHeatPanel(engine::OverlayPainter& p, const MatchPictureData& data, int team) {
  const Vec2 pitch = data.pitch;
  const float top = kHeatTops[team];
  const Diagram d = HeatDiagram(team, pitch);
  p.Text(Vec2(kHeatLeft + kHeatWidth * 0.5f, top + 12.0f), 22.0f, kTeamColor[team],
         data.stats.teams[team].name + " - where its players were");
  p.FillRect(d.At(-pitch.x * 0.5f - 4.0f, pitch.y * 0.5f + 4.0f), d.At(pitch.x * 0.5f + 4.0f, -pitch.y * 0.5f - 4.0f),
             Vec4(0.11f, 0.30f, 0.16f, 1.0f), 4.0f);
  const HeatMap& h = data.heat[team];
  const int step = 2;
  int columns = 0, rows = 0;
  const std::vector<float> v = Smoothed(h, step, columns, rows);
  const float cell = h.cell * static_cast<float>(step);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const float value = v[static_cast<std::size_t>(r * columns + c)];
      // HeatColor never goes below an opacity of 0.15, so without this cut-off the cells nobody
      // visited would tint the whole pitch.
      if (value < 0.04f) continue;
      // The grid is centred on the pitch by its own size, h.size, and row 0 lies at the lowest z,
      // which is the bottom of the diagram.
      const float x0 = -h.size.x * 0.5f + static_cast<float>(c) * cell,
                  z0 = -h.size.y * 0.5f + static_cast<float>(r) * cell;
      p.FillRect(d.At(x0, z0 + cell), d.At(x0 + cell, z0), HeatColor(team, value));
    }
  DrawLines(p, d, pitch, Vec4(1.0f, 1.0f, 1.0f, 0.55f), 1.5f);
  // Which way the team played.
  const float dir = team == 0 ? 1.0f : -1.0f;
  // The arrow runs 20 m along the pitch, 2.2 m outside the touchline and so still within the 4 m
  // margin. Team 0 points right and team 1 left, matching the goals DrawShots aims at.
  const Vec2 a = d.At(-dir * 10.0f, -pitch.y * 0.5f - 2.2f), b = d.At(dir * 10.0f, -pitch.y * 0.5f - 2.2f);
  p.Line(a, b, kDim, 2.0f);
  p.Line(b, b + Vec2(-dir * 8.0f, -5.0f), kDim, 2.0f);
  p.Line(b, b + Vec2(-dir * 8.0f, 5.0f), kDim, 2.0f);
}

// ---- the big pitch's marks --------------------------------------------------------------------

void DrawPassNetwork(engine::OverlayPainter& p, const engine::Camera& cam, const MatchPictureData& data) {
  // Passes name their players, so places are looked up by name. The pointers lead into
  // data.places, which must not change while this runs.
  std::map<std::string, const PlayerPlace*> places;
  for (const PlayerPlace& pl : data.places) places[pl.name] = &pl;
  std::map<std::pair<std::string, std::string>, int> links;
  std::map<std::string, int> involved;
  for (const PassStatistics& ps : data.passes) {
    if (!ps.completed) continue;
    // The key is ordered: passes from A to B and from B to A are two links, each with its own
    // width, drawn along the same line.
    ++links[{ps.passer, ps.receiver}];
    ++involved[ps.passer];
    ++involved[ps.receiver];
  }
  for (const auto& [pair, count] : links) {
    auto a = places.find(pair.first), b = places.find(pair.second);
    // A pass with a player who has no recorded place draws no line, though it still counts towards
    // the circle of the other one.
    if (a == places.end() || b == places.end()) continue;
    const int team = a->second->team == CampTeam::Team_B ? 1 : 0;
    // One pass gives a width of 3, three give 7.4, and from eight on it stays at 17 so that a busy
    // pair does not bury the rest.
    const float width = std::min(2.0f + 2.2f * static_cast<float>(count - 1), 16.0f) + 1.0f;
    p.Line(OnMain(cam, a->second->average), OnMain(cam, b->second->average), WithAlpha(kTeamColor[team], 0.72f), width);
  }
  // The circles come after the lines, so they cover the line ends and the names stay readable.
  for (const PlayerPlace& pl : data.places) {
    const int team = pl.team == CampTeam::Team_B ? 1 : 0;
    const Vec2 at = OnMain(cam, pl.average);
    const int n = involved.count(pl.name) ? involved[pl.name] : 0;
    // The square root makes the circle grow ever more slowly: radius 9 for a player without
    // completed passes, 17.8 for one with 16.
    const float r = 9.0f + 2.2f * std::sqrt(static_cast<float>(n));
    p.FillCircle(at, r + 2.0f, Vec4(0.0f, 0.0f, 0.0f, 0.55f));
    p.FillCircle(at, r, kTeamColor[team]);
    p.Text(at, r * 1.25f, kWhite, ShortName(pl.name));
  }
}

void DrawShots(engine::OverlayPainter& p, const engine::Camera& cam, const MatchPictureData& data) {
  for (const ShotStatistics& s : data.shots) {
    const int team = s.team == CampTeam::Team_B ? 1 : 0;
    const Vec2 from = OnMain(cam, s.from);
    // The middle of the goal line the team attacks, at positive x for team 0. A scored shot's line
    // ends here too, wherever the ball went in.
    const Vec3 goalMouth((team == 0 ? 1.0f : -1.0f) * data.pitch.x * 0.5f, 0.0f, 0.0f);
    const Vec2 goal = OnMain(cam, goalMouth);
    const Vec4 c = kTeamColor[team];
    if (s.goal) {
      p.Line(from, goal, WithAlpha(kWhite, 0.95f), 3.5f);
    } else {
      // A miss points at the goal it was meant for, a short way.
      Vec3 toward = goalMouth - Vec3(s.from.x, 0.0f, s.from.z);
      const float length = engine::math::Length(toward);
      // At most 12 m long: a miss from 20 m out is scaled by 0.6, one from 8 m reaches the goal. A
      // shot from the goal mouth itself has no direction, so its tip stays where it started.
      const Vec2 tip = OnMain(cam, s.from + (length > 0.0f ? toward * (std::min(length, 12.0f) / length) : Vec3(0.0f)));
      p.Line(from, tip, WithAlpha(c, 0.8f), 2.5f);
      // Worked out in pixels, so the arrowhead has the same size everywhere. The fixed direction
      // for a zero length avoids dividing by zero, which would put NaN into the points below.
      const Vec2 d = glm::length(tip - from) > 0.0f ? (tip - from) / glm::length(tip - from) : Vec2(1.0f, 0.0f);
      const Vec2 side(-d.y, d.x);
      p.Line(tip, tip - d * 9.0f + side * 5.0f, WithAlpha(c, 0.8f), 2.5f);
      p.Line(tip, tip - d * 9.0f - side * 5.0f, WithAlpha(c, 0.8f), 2.5f);
    }
    if (s.goal) {
      p.FillCircle(from, 13.0f, kWhite);
      p.FillCircle(from, 10.0f, c);
      p.Circle(from, 17.0f, kWhite, 2.5f);
    } else {
      p.FillCircle(from, 9.0f, Vec4(0.0f, 0.0f, 0.0f, 0.5f));
      p.Circle(from, 8.0f, c, 3.5f);
    }
  }
  // Every goal that came without a shot (carried over the line, turned in,
  // a loose ball) shows where it came from: where it crossed the line, or
  // where its scorer let the ball go.
  for (const GoalStatistics& g : data.stats.goals) {
    // A goal without a scorer's name is left out as well.
    if (g.shot >= 0 || g.scorer.empty()) continue;
    const int team = g.team == CampTeam::Team_B ? 1 : 0;
    const Vec2 at = OnMain(cam, g.from);
    const Vec3 goalMouth((team == 0 ? 1.0f : -1.0f) * data.pitch.x * 0.5f, 0.0f, 0.0f);
    p.Line(at, OnMain(cam, goalMouth), WithAlpha(kWhite, 0.95f), 3.5f);
    p.FillCircle(at, 10.0f, kTeamColor[team]);
    p.Circle(at, 15.0f, kWhite, 2.5f);
  }
}

// ---- the words ----------------------------------------------------------------------------

void DrawTitle(engine::OverlayPainter& p, const MatchPictureData& data) {
  p.FillRect(Vec2(0.0f), Vec2(kMatchPictureWidth, kTop - 8.0f), kPanel);
  const float mid = kMatchPictureWidth * 0.5f;
  p.Text(Vec2(mid - 250.0f, 46.0f), 48.0f, kTeamColor[0], data.stats.teams[0].name);
  p.Text(Vec2(mid + 250.0f, 46.0f), 48.0f, kTeamColor[1], data.stats.teams[1].name);
  p.Text(Vec2(mid, 46.0f), 64.0f, kWhite, std::to_string(data.score[0]) + " - " + std::to_string(data.score[1]));
  p.Text(Vec2(kMainCentre.x, 94.0f), 20.0f, kDim,
         "shots: ring missed, filled goal  |  circles: players at their average place  |  lines: passes, "
         "thicker for more");
}

void DrawTable(engine::OverlayPainter& p, const MatchPictureData& data) {
  p.FillRect(Vec2(0.0f, kTableTop - 14.0f), Vec2(kMatchPictureWidth, kMatchPictureHeight), kPanel);
  const MatchStats& s = data.stats;
  struct Column {
    const char* title;
    std::string values[2];
  };
  std::vector<Column> cols;
  auto team = [&s](int i) -> const TeamStatistics& { return s.teams[i]; };
  cols.push_back({"", {team(0).name, team(1).name}});
  cols.push_back({"goals", {std::to_string(team(0).goals), std::to_string(team(1).goals)}});
  cols.push_back(
      {"possession", {Number(team(0).possession * 100.0, "%.0f%%"), Number(team(1).possession * 100.0, "%.0f%%")}});
  cols.push_back({"shots", {std::to_string(team(0).shots), std::to_string(team(1).shots)}});
  cols.push_back({"passes (completed)",
                  {std::to_string(team(0).passes) + " (" + std::to_string(team(0).passesCompleted) + ")",
                   std::to_string(team(1).passes) + " (" + std::to_string(team(1).passesCompleted) + ")"}});
  cols.push_back({"tackles", {std::to_string(team(0).tackles), std::to_string(team(1).tackles)}});
  cols.push_back({"slides", {std::to_string(team(0).slides), std::to_string(team(1).slides)}});
  cols.push_back({"trips", {std::to_string(team(0).trips), std::to_string(team(1).trips)}});
  cols.push_back({"holds", {std::to_string(team(0).holds), std::to_string(team(1).holds)}});
  cols.push_back(
      {"distance",
       {Number(team(0).distanceMetres / 1000.0, "%.1f km"), Number(team(1).distanceMetres / 1000.0, "%.1f km")}});
  // The columns share the width left by a margin of 20 on each side: ten of them get 156 pixels
  // each, the first centred at x 98. Adding a column narrows them all, so long titles may then
  // touch.
  const float width = static_cast<float>(kMatchPictureWidth - 40) / static_cast<float>(cols.size());
  for (std::size_t i = 0; i < cols.size(); ++i) {
    const float x = 20.0f + width * (static_cast<float>(i) + 0.5f);
    p.Text(Vec2(x, kTableTop + 12.0f), 20.0f, kDim, cols[i].title);
    for (int t = 0; t < 2; ++t)
      p.Text(Vec2(x, kTableTop + 56.0f + 46.0f * static_cast<float>(t)), 30.0f, i == 0 ? kTeamColor[t] : kInk,
             cols[i].values[t]);
  }
}

// The renderers of the players, the ball and the selection marks, switched
// off while the pitch is drawn and back on afterwards.
class HiddenWhileDrawn {
 public:
  explicit HiddenWhileDrawn(engine::Scene& scene) {
    std::vector<engine::GameObject*> roots;
    for (PlayerController* pc : scene.FindObjectsOfType<PlayerController>()) roots.push_back(pc->gameObject());
    for (BallController* b : scene.FindObjectsOfType<BallController>()) roots.push_back(b->gameObject());
    for (MultiSelection* m : scene.FindObjectsOfType<MultiSelection>())
      if (m->Selector()) roots.push_back(m->Selector());
    // Hiding starts only once the list is complete. An object reached twice, as a root and as
    // another's child, does no harm, since its renderers are already off the second time and are
    // not recorded again.
    for (engine::GameObject* g : roots) Hide(*g);
  }
  ~HiddenWhileDrawn() {
    // Only renderers this object switched off are in the list, so those that were off before stay
    // off. The pointers are not owned: none of these renderers may be destroyed before this runs.
    for (engine::Renderer* r : hidden_) r->setEnabled(true);
  }
  // A copy would switch the renderers back on when it went away, while the original still needs
  // them hidden.
  HiddenWhileDrawn(const HiddenWhileDrawn&) = delete;
  HiddenWhileDrawn& operator=(const HiddenWhileDrawn&) = delete;

 private:
  void Hide(engine::GameObject& g) {
    for (engine::Renderer* r : g.GetComponents<engine::Renderer>())
      if (r->enabled()) {
        r->setEnabled(false);
        hidden_.push_back(r);
      }
    for (engine::Transform* c : g.transform().children()) Hide(*c->gameObject());
  }
  std::vector<engine::Renderer*> hidden_;
};

}  // namespace

// Has to agree with PlaceCamera, which is built from the same centre and scale: the ground point x
// 10, z 5 shows at (641, 423.5).
Vec2 MatchPicturePoint(const Vec3& ground) {
  // Straight down, the ground maps evenly: the centre of the pitch to kMainCentre, x right, z up.
  return kMainCentre + Vec2(ground.x, -ground.z) * kMainScale;
}

// `pitch` must be the size the picture was drawn with, because the scale and the centre both
// depend on it.
Vec2 HeatMapPicturePoint(int team, const Vec3& ground, Vec2 pitch) {
  return HeatDiagram(team, pitch).At(ground.x, ground.z);
}

MatchPictureData GatherMatchPicture(const MatchStatistics& statistics) {
  MatchPictureData d;
  d.stats = statistics.Snapshot();
  // Taken from the same snapshot as the table, so the title and the goals column cannot differ.
  d.score[0] = d.stats.teams[0].goals;
  d.score[1] = d.stats.teams[1].goals;
  d.heat[0] = statistics.Heat(CampTeam::Team_A);
  d.heat[1] = statistics.Heat(CampTeam::Team_B);
  d.shots = statistics.Shots();
  d.passes = statistics.Passes();
  d.places = statistics.Places();
  return d;
}

void DrawMatchPicture(engine::OffscreenView& view, engine::Scene& scene, const MatchPictureData& data) {
  // The camera stands in a scene of its own that never runs: the match is only looked at.
  engine::Scene stand(nullptr, "match picture");
  engine::GameObject* eye = stand.CreateGameObject("Above the pitch");
  auto* camera = eye->AddComponent<engine::Camera>();
  PlaceCamera(*camera);
  // Restores the renderers when the function is left, by an exception too. The callback below uses
  // this function's locals by reference, so it has to run before Draw returns.
  HiddenWhileDrawn hidden(scene);
  view.Draw(scene, camera, 0.0f, false, [&](engine::OverlayPainter& p) {
    DrawTitle(p, data);
    DrawPassNetwork(p, *camera, data);
    DrawShots(p, *camera, data);
    // Drawn after the marks so that it covers whatever reaches past the big pitch on the right;
    // the heat maps then go on top of it.
    p.FillRect(Vec2(kHeatLeft - 12.0f, kTop - 8.0f), Vec2(kMatchPictureWidth, kTableTop - 14.0f), kPanel);
    for (int team = 0; team < 2; ++team) DrawHeatPanel(p, data, team);
    DrawTable(p, data);
  });
}

bool SaveMatchPicture(engine::Engine& engine, const std::string& path, std::string* error) {
  // Has to come before MatchStatistics::instance is read.
  engine::Engine::Scope current(engine);  // the match's statistics are the engine's
  engine::Scene* scene = engine.scene();
  const MatchStatistics* stats = MatchStatistics::instance.get();
  if (!scene || !stats) {
    if (error) *error = "the run did not end in a match, so there is no match to draw";
    return false;
  }
  auto view = engine::OffscreenView::Create(&engine.assets(), kMatchPictureWidth, kMatchPictureHeight, error);
  if (!view) return false;
  DrawMatchPicture(*view, *scene, GatherMatchPicture(*stats));
  if (view->Save(path)) return true;
  // The reason is optional here as above: a null `error` still gets the plain false.
  if (error) *error = "cannot write " + path;
  return false;
}

}  // namespace football
