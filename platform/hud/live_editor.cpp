// The inspector's window: the controls (pause, step, overlays, save), the
// tree of objects and the selected object. Its fields are edited in
// inspector_fields.cpp, the world drawn over in inspector_overlays.cpp.
#include "platform/hud/live_editor.h"

#include <imgui.h>

#include <filesystem>

#include "platform/assets/reflect.h"
#include "platform/assets/scene_writer.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"

namespace engine {

LiveEditor::LiveEditor(Engine& engine) : engine_(engine) {}

// Draw hands Physics the address of the member casts_, so it has to be withdrawn before that
// vector goes away.
LiveEditor::~LiveEditor() { Physics::SetBoxCastLog(nullptr); }

void LiveEditor::Toggle() {
  open_ = !open_;
  // The pause is the inspector's: with it closed nothing would say the game stands.
  if (!open_) paused_ = false;
}

// Reading the request clears it, so one press of the button yields one true answer however often
// this is asked.
bool LiveEditor::TakeStep() {
  const bool s = step_;
  step_ = false;
  return s;
}

void LiveEditor::Draw(const Camera* camera, Vec2 pointScale) {
  // Set on each call, before the early return, so that closing the inspector or unticking the box
  // casts also stops the recording.
  Physics::SetBoxCastLog(open_ && overlays_.boxCasts ? &casts_ : nullptr);
  if (!open_) return;
  if (camera) DrawOverlays(*camera, pointScale);
  ImGui::SetNextWindowPos(ImVec2(12.0f, 12.0f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(430.0f, 640.0f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.92f);
  // ImGui writes false into open_ when the window's close button is pressed, which is why open_ is
  // looked at again after End.
  if (ImGui::Begin("LiveEditor (F1)", &open_)) {
    DrawControls();
    ImGui::Separator();
    // The tree takes 40% of the height left and the selected object the rest: of 500 points, 200
    // go to the tree. EndChild is due even when BeginChild answers false, and so is End after
    // Begin.
    if (ImGui::BeginChild("##tree", ImVec2(0.0f, ImGui::GetContentRegionAvail().y * 0.4f), true)) DrawTree();
    ImGui::EndChild();
    if (ImGui::BeginChild("##selected", ImVec2(0.0f, 0.0f), true)) DrawSelected();
    ImGui::EndChild();
  }
  ImGui::End();
  // Closed with its own button: the game goes on, as after F1.
  if (!open_) paused_ = false;
}

void LiveEditor::DrawControls() {
  const TimeState& t = engine_.timeState();
  if (ImGui::Button(paused_ ? "Resume" : "Pause")) paused_ = !paused_;
  ImGui::SameLine();
  // A step can be asked for only while the game is paused. The Pause button above may have changed
  // paused_ in this same frame, and this already follows it.
  ImGui::BeginDisabled(!paused_);
  if (ImGui::Button("Step")) step_ = true;
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::Text("frame %ld  %.2f s  time scale %.2f", t.frameCount, t.time, t.timeScale);
  ImGui::Checkbox("navigation mesh", &overlays_.navigationMesh);
  ImGui::SameLine();
  ImGui::Checkbox("colliders and triggers", &overlays_.colliders);
  ImGui::Checkbox("agents' paths", &overlays_.agentPaths);
  ImGui::SameLine();
  ImGui::Checkbox("box casts (probes)", &overlays_.boxCasts);

  // Only an empty path gets the default, so one typed or set through SetSavePath is kept. A scene
  // named "arena" gives scenes/arena.json under the assets' root.
  if (savePath_.empty() && engine_.scene())
    savePath_ =
        (std::filesystem::path(engine_.assets().root()) / "scenes" / (engine_.scene()->name() + ".json")).string();
  char path[512];
  // The box edits a copy of at most 511 characters; savePath_ is replaced only when the text is
  // changed.
  std::snprintf(path, sizeof path, "%s", savePath_.c_str());
  ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 60.0f);
  if (ImGui::InputText("##save-path", path, sizeof path)) savePath_ = path;
  ImGui::SameLine();
  if (ImGui::Button("Save")) Save();
  if (!saveStatus_.empty()) ImGui::TextWrapped("%s", saveStatus_.c_str());
  if (!readOnly_.empty()) ImGui::TextColored(ImVec4(1.0f, 0.8f, 0.3f, 1.0f), "%s", readOnly_.c_str());
}

void LiveEditor::Save() {
  Scene* scene = engine_.scene();
  if (!scene) return;
  std::string error;
  std::vector<std::string> notes;
  if (!SaveScene(*scene, engine_.keptScene(), savePath_, &error, &notes)) {
    saveStatus_ = error;
    return;
  }
  saveStatus_ = "saved " + savePath_;
  for (const auto& n : notes) saveStatus_ += "\n" + n;
}

void LiveEditor::DrawTree() {
  for (Scene* s : {engine_.scene(), engine_.keptScene()}) {
    if (!s) continue;
    const bool kept = s == engine_.keptScene();
    // TreeNode pushes a level only when it answers true, so a folded node skips its roots and the
    // TreePop together.
    if (kept && !ImGui::TreeNode("kept across scenes")) continue;
    for (GameObject* root : s->roots()) DrawObjectNode(*root);
    if (kept) ImGui::TreePop();
  }
}

// Draws g and, when unfolded, its children by recursion. The object's address is the widget's ID,
// so siblings of the same name fold and select separately.
void LiveEditor::DrawObjectNode(GameObject& g) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (g.transform().children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.get() == &g) flags |= ImGuiTreeNodeFlags_Selected;
  if (!g.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.6f, 1.0f));
  const bool opened = ImGui::TreeNodeEx(&g, flags, "%s", g.name().c_str());
  // The grey covers this label alone; it is popped before the children, which choose their own
  // colour.
  if (!g.activeInHierarchy()) ImGui::PopStyleColor();
  // Both questions concern the item drawn last, so they must directly follow the node. A click on
  // the arrow unfolds it without selecting.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &g;
  if (!opened) return;
  // Children may come and go while drawing: walk a copy.
  const std::vector<Transform*> children = g.transform().children();
  for (Transform* c : children) DrawObjectNode(*c->gameObject());
  ImGui::TreePop();
}

void LiveEditor::DrawSelected() {
  GameObject* g = selected_.get();
  if (!g) {
    ImGui::TextDisabled("choose an object in the tree");
    return;
  }
  ImGui::Text("%s", g->path().c_str());
  ImGui::BeginDisabled(!readOnly_.empty());
  bool active = g->activeSelf();
  if (ImGui::Checkbox("active", &active)) g->SetActive(active);
  ImGui::SameLine();
  ImGui::TextDisabled("tag %s, layer %s", g->tag().c_str(), Layers::LayerToName(g->layer()).c_str());
  Transform& t = g->transform();
  // The angles are worked out afresh from the quaternion on every draw and written back only on a
  // drag, so merely showing an object leaves its rotation untouched.
  Vec3 p = t.localPosition(), e = math::ToEuler(t.localRotation()), s = t.localScale();
  if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.setLocalPosition(p);
  if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.setLocalRotation(math::Euler(e));
  if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t.setLocalScale(s);
  ImGui::EndDisabled();
  // Counts only the components drawn: with the second of three being destroyed, the third gets 1.
  int index = 0;
  for (const auto& c : g->components())
    if (c->alive() && !c->destroyPending()) DrawComponent(*c, index++);
}

// The index scopes the widget IDs, keeping two components of one type apart. A type the registry
// doesn't know shows typeid's name and its enabled box, but no fields.
void LiveEditor::DrawComponent(Component& c, int index) {
  const ComponentType* type = TypeRegistry::Get().ComponentOf(typeid(c));
  const std::string name = type ? type->name : std::string(typeid(c).name());
  ImGui::PushID(index);
  // The header stays outside the disabled blocks, so it still folds when read-only.
  // AllowItemOverlap lets the checkbox placed over it take its own clicks.
  const bool open =
      ImGui::CollapsingHeader(name.c_str(), ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_AllowItemOverlap);
  ImGui::SameLine(ImGui::GetContentRegionAvail().x - 10.0f);
  ImGui::BeginDisabled(!readOnly_.empty());
  bool enabled = c.enabled();
  if (ImGui::Checkbox("##enabled", &enabled)) c.setEnabled(enabled);
  ImGui::EndDisabled();
  if (open && type) {
    ImGui::BeginDisabled(!readOnly_.empty());
    for (const FieldInfo& f : type->fields) DrawField(c, f);
    ImGui::EndDisabled();
  }
  ImGui::PopID();
}

}  // namespace engine
