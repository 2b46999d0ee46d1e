// The match's drawables read from a scene file: pitch, goal, stand and
// footballer fields, stands sharing a material file, and bad values named.
#include <gtest/gtest.h>

#include "../platform/temp_assets.h"
#include "game/register_game.h"
#include "platform/render/material.h"
#include "ui/figure_renderer.h"
#include "ui/goal_renderer.h"
#include "ui/pitch_renderer.h"
#include "ui/stand_renderer.h"

using namespace football;

// Both scenes are written to a temporary asset folder and loaded by a real engine, so the fields
// pass through the same reading as a shipped scene. The game's types are registered first because
// the scenes name their components by type string.
TEST(VenueComponents, EveryDrawableOfTheMatchReadsItsFields) {
  RegisterGameTypes();
  engine::test::TempAssets assets("venue_components", {"scenes", "materials"});
  assets.Write("materials/crowd.json", R"({"type": "Material", "surface": "decal"})");
  // StandB gives only its material, the same path as StandA's, which sets up the sharing check
  // below.
  assets.Write("scenes/Venue.json", R"({"name": "Venue", "objects": [
    {"name": "Pitch", "components": [{"type": "PitchRenderer", "length": 100, "width": 64, "stripes": 10}]},
    {"name": "Goal", "components": [{"type": "GoalRenderer", "width": 5, "depth": 1.5, "netMesh": 0.1}]},
    {"name": "StandA", "components": [{"type": "StandRenderer", "rows": 9, "pictureSeats": 16,
      "material": "materials/crowd.json"}]},
    {"name": "StandB", "components": [{"type": "StandRenderer", "material": "materials/crowd.json"}]},
    {"name": "Player", "components": [{"type": "FigureRenderer", "shirtColor": [0, 0, 1, 1], "number": 9,
      "height": 1.7, "hairStyle": "curly"}]}
  ]})");
  // The bad value sits in a scene of its own, so its refusal cannot stop Venue from loading.
  assets.Write("scenes/Bad.json", R"({"name": "Bad", "objects": [
    {"name": "Player", "components": [{"type": "FigureRenderer", "hairStyle": "mohawk"}]}]})");
  engine::Engine e(engine::EngineConfig{assets.root().string(), "", 1});
  engine::Scene& s = e.LoadScene("Venue");
  EXPECT_EQ(s.Find("Pitch")->GetComponent<PitchRenderer>()->stripes, 10);
  EXPECT_FLOAT_EQ(s.Find("Goal")->GetComponent<GoalRenderer>()->depth, 1.5f);
  auto* a = s.Find("StandA")->GetComponent<StandRenderer>();
  EXPECT_EQ(a->rows, 9);
  EXPECT_EQ(a->pictureSeats, 16);
  // This compares identity, not content: two stands naming one file must hold the same material
  // object.
  EXPECT_EQ(a->sharedMaterial(), s.Find("StandB")->GetComponent<StandRenderer>()->sharedMaterial());
  EXPECT_EQ(a->sharedMaterial()->surface, engine::SurfaceKind::Decal);
  auto* player = s.Find("Player")->GetComponent<FigureRenderer>();
  EXPECT_EQ(player->number, 9);
  // 1.7 has no exact binary form, hence the comparison with a float tolerance.
  EXPECT_FLOAT_EQ(player->height, 1.7f);
  EXPECT_EQ(player->hairStyle, HairStyle::Curly);
  // The message must name both the scene file and the offending value, so whoever edits the scene
  // can find it.
  std::string err = engine::test::TempAssets::LoadErrorOf(e, "Bad");
  EXPECT_NE(err.find("scenes/Bad.json"), std::string::npos) << err;
  EXPECT_NE(err.find("unknown value \"mohawk\""), std::string::npos) << err;
}
