// Editing a component's field in the inspector. A field is shown as the file
// writes it (the reflection's writer) and read back through the loader's own
// reader when it changes (EditField), so an edit is checked exactly as a scene
// file is: a value the reader refuses is put back, the reason shown under it.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/assets/field_edit.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/hud/live_editor.h"

namespace engine {
namespace {

bool AllNumbers(const Json& v) {
  return std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); });
}

// A text field whose typing survives the frames it takes (the value is read
// afresh every frame); true on Enter.
bool EditText(const char* label, std::string& value, std::map<unsigned, std::string>& typing) {
  const unsigned id = ImGui::GetID(label);
  auto it = typing.find(id);
  std::string& text = it != typing.end() ? it->second : typing[id];
  if (it == typing.end()) text = value;
  char buf[512];
  std::snprintf(buf, sizeof buf, "%s", text.c_str());
  const bool entered = ImGui::InputText(label, buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue);
  text = buf;
  if (entered) value = text;
  if (!ImGui::IsItemActive() && !entered) typing.erase(id);
  return entered;
}

// Edits `v` in place; true when it changed.
bool EditValue(const char* label, Json& v, const std::vector<std::string>& choices,
               std::map<unsigned, std::string>& typing) {
  if (v.is_boolean()) {
    bool b = v.get<bool>();
    if (!ImGui::Checkbox(label, &b)) return false;
    v = b;
    return true;
  }
  if (v.is_number_integer()) {
    const long long wide = v.get<long long>();
    int n =
        static_cast<int>(std::clamp<long long>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (!ImGui::InputInt(label, &n)) return false;
    v = n;
    return true;
  }
  if (v.is_number()) {
    float f = static_cast<float>(v.get<double>());
    if (!ImGui::DragFloat(label, &f, std::max(std::fabs(f) * 0.01f, 0.01f), 0.0f, 0.0f, "%.4g")) return false;
    v = static_cast<double>(f);
    return true;
  }
  if (v.is_array() && v.size() >= 2 && v.size() <= 4 && AllNumbers(v)) {
    float f[4] = {};
    for (std::size_t i = 0; i < v.size(); ++i) f[i] = static_cast<float>(v[i].get<double>());
    bool changed = v.size() == 2   ? ImGui::DragFloat2(label, f, 0.02f, 0.0f, 0.0f, "%.4g")
                   : v.size() == 3 ? ImGui::DragFloat3(label, f, 0.02f, 0.0f, 0.0f, "%.4g")
                                   : ImGui::DragFloat4(label, f, 0.02f, 0.0f, 0.0f, "%.4g");
    if (!changed) return false;
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(f[i]);
    return true;
  }
  if (v.is_string() && !choices.empty()) {
    const std::string now = v.get<std::string>();
    bool changed = false;
    if (ImGui::BeginCombo(label, now.c_str())) {
      for (const std::string& c : choices)
        if (ImGui::Selectable(c.c_str(), c == now)) {
          v = c;
          changed = c != now;
        }
      ImGui::EndCombo();
    }
    return changed;
  }
  if (v.is_string() || v.is_null()) {
    // Names of objects ("Parent/Child", "Object:Type"), asset paths; empty is none.
    std::string s = v.is_string() ? v.get<std::string>() : "";
    if (!EditText(label, s, typing)) return false;
    v = s.empty() ? Json() : Json(s);
    return true;
  }
  if (v.is_array() || v.is_object()) {
    if (!ImGui::TreeNode(label, "%s (%zu)", label, v.size())) return false;
    bool changed = false;
    if (v.is_array()) {
      for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string item = "[" + std::to_string(i) + "]";
        ImGui::PushID(static_cast<int>(i));
        changed = EditValue(item.c_str(), v[i], {}, typing) || changed;
        ImGui::PopID();
      }
    } else {
      for (auto it = v.begin(); it != v.end(); ++it)
        changed = EditValue(it.key().c_str(), it.value(), {}, typing) || changed;
    }
    ImGui::TreePop();
    return changed;
  }
  ImGui::TextDisabled("%s", label);
  return false;
}

}  // namespace

void LiveEditor::DrawField(Component& c, const FieldInfo& f) {
  if (!f.write) {
    ImGui::TextDisabled("%s", f.name.c_str());
    return;
  }
  const WriteContext all;  // a reference names its object, whoever made it
  Json value = f.write(&c, all);
  ImGui::PushID(f.name.c_str());
  const std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(&c)) + "/" + f.name;
  if (EditValue(f.name.c_str(), value, f.choices, typing_)) {
    std::string why;
    if (EditField(engine_.assets(), c, f, value, &why))
      fieldErrors_.erase(key);
    else
      fieldErrors_[key] = why;
  }
  if (auto it = fieldErrors_.find(key); it != fieldErrors_.end())
    ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.4f, 1.0f), "%s", it->second.c_str());
  ImGui::PopID();
}

}  // namespace engine
