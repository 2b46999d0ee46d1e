#pragma once
// The live inspector of the window (F1): the scene's objects as a tree, the
// selected object's transform, flags and components, each component's fields
// through the field reflection the loader reads them with, editable while the
// game runs (numbers, vectors, flags, enumerations, references by name);
// pause and single-frame steps; drawings of the navigation mesh, colliders
// and triggers, agents' paths and the box casts of the frame; and "Save",
// which writes the scene back to a file that loads again to the same scene.
//
// Drawn with Dear ImGui inside the HUD's frame. The runner asks it whether
// the game is paused and whether one frame is to be stepped.
#include <map>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace engine {

class Camera;
class Component;
class Engine;
class GameObject;
struct FieldInfo;

class LiveEditor {
 public:
  struct Overlays {
    bool navigationMesh = false;
    bool colliders = false;
    bool agentPaths = false;
    bool boxCasts = false;
  };

  explicit LiveEditor(Engine& engine);
  ~LiveEditor();
  LiveEditor(const LiveEditor&) = delete;
  LiveEditor& operator=(const LiveEditor&) = delete;

  // Opens or closes the inspector; closing it (F1 or its own button) lets
  // the game go on.
  void Toggle();
  bool open() const { return open_; }
  // The game stands still (the window keeps drawing); only while open.
  bool paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }
  // True once after "Step" was pressed: the runner runs one frame.
  bool TakeStep();
  // Fields cannot be changed, for the reason given ("" allows it again): a
  // recording or a replay would no longer be the match it records.
  void SetReadOnly(std::string why) { readOnly_ = std::move(why); }
  // Where "Save" writes; the current scene's file by default.
  void SetSavePath(std::string path) { savePath_ = std::move(path); }
  Overlays& overlays() { return overlays_; }

  // Draws the inspector and its overlays; `camera` is the one the window
  // shows, `pointScale` turns its screen points into the HUD's.
  void Draw(const Camera* camera, Vec2 pointScale);

 private:
  void DrawControls();
  void DrawTree();
  void DrawObjectNode(GameObject& g);
  void DrawSelected();
  void DrawComponent(Component& c, int index);
  // Edits one field: its value as the file writes it, read back on a change.
  void DrawField(Component& c, const FieldInfo& f);
  void DrawOverlays(const Camera& camera, Vec2 pointScale);
  void Save();

  Engine& engine_;
  bool open_ = false;
  bool paused_ = false;
  bool step_ = false;
  std::string readOnly_;
  std::string savePath_;
  std::string saveStatus_;
  Ref<GameObject> selected_;
  Overlays overlays_;
  std::vector<Physics::BoxCastRecord> casts_;       // this frame's, as they are made
  std::vector<Physics::BoxCastRecord> castsShown_;  // the last whole frame's
  long castsFrame_ = -1;
  // Text being typed into a field, by widget, and the last refusal of each field.
  std::map<unsigned, std::string> typing_;
  std::map<std::string, std::string> fieldErrors_;
};

}  // namespace engine
