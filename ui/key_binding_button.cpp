#include "ui/key_binding_button.h"

#include <algorithm>
#include <cctype>

#include "control/input_names.h"
#include "match/game_settings.h"
#include "platform/assets/enum_names.h"
#include "platform/assets/reflect.h"
#include "platform/core/scene.h"
#include "platform/core/settings.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_state.h"
#include "platform/input/sdl_codes.h"
#include "platform/ui/ui_components.h"

namespace football {

// An axis has two keys and so two entries: "Turn" becomes "Turn+" for a positive sign and "Turn-"
// otherwise. A button's sign is ignored.
std::string KeyBindingButton::SettingKey(const std::string& name, int sign, bool isAxis) {
  return settings::KeyBinding(isAxis ? name + (sign > 0 ? "+" : "-") : name);
}

void KeyBindingButton::ApplyStored() {
  engine::Settings* store = settings::Store();
  if (!store) return;
  const auto& names = RequiredInputNames();
  auto apply = [&](const std::string& name, int sign, bool isAxis) {
    std::string key = SettingKey(name, sign, isAxis);
    // With nothing stored, the binding in force stays.
    if (!store->HasKey(key)) return;
    engine::KeyCode code = engine::KeyFromScancode(store->GetInt(key));
    if (code != engine::KeyCode::None) engine::Input::RebindKey(name, code, sign);
  };
  for (const std::string& b : names.buttons) apply(b, 1, false);
  for (const std::string& a : names.axes) {
    apply(a, 1, true);
    apply(a, -1, true);
  }
}

void KeyBindingButton::Listen() {
  listening_ = true;
  listenedAt_ = engine::Time::frameCount();
  Show();
}

namespace {
// A key's name in the language shown ("keys.name.LeftControl"), else its
// code's words: "LeftControl" reads "Left Control", "Alpha2" reads "2".
std::string KeyLabel(engine::KeyCode key) {
  std::string name(engine::EnumName(key));
  if (key == engine::KeyCode::None) return engine::Tr("keys.none");
  if (const std::string* named = engine::FindText("keys.name." + name)) return *named;
  if (name.rfind("Alpha", 0) == 0) return name.substr(5);
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    bool wordStart = i > 0 && std::isupper(static_cast<unsigned char>(name[i])) &&
                     !std::isupper(static_cast<unsigned char>(name[i - 1]));
    bool digitStart = i > 0 && std::isdigit(static_cast<unsigned char>(name[i])) &&
                      !std::isdigit(static_cast<unsigned char>(name[i - 1]));
    if (wordStart || digitStart) out += ' ';
    out += name[i];
  }
  return out;
}

// How long a word about a swap or a refusal stays on the button (real seconds).
constexpr double kNoticeSeconds = 3.0;

struct Holder {
  const engine::InputMap::Entry* entry = nullptr;
  int sign = 1;
  bool first = false;  // the input's first key, which the options screen shows and rebinds
};

// Which other input of the same player, among those `listed` (for an axis,
// on which side), `key` already works, if any.
template <class Listed>
Holder HolderOf(const engine::InputMap& map, const std::string& input, int sign, engine::KeyCode key,
                const Listed& listed) {
  const std::string player = input.substr(0, input.find('_') + 1);
  for (const engine::InputMap::Entry& e : map.entries()) {
    if (e.name.rfind(player, 0) != 0) continue;
    for (std::size_t i = 0; i < e.keys.size(); ++i)
      if (e.keys[i] == key && e.name != input && listed(e.name, 1)) return {&e, 1, i == 0};
    for (std::size_t i = 0; i < e.keyPairs.size(); ++i)
      for (int side : {1, -1}) {
        engine::KeyCode k = side > 0 ? e.keyPairs[i].positive : e.keyPairs[i].negative;
        if (k == key && !(e.name == input && side == sign) && listed(e.name, side)) return {&e, side, i == 0};
      }
  }
  return {};
}
}  // namespace

const KeyBindingButton* KeyBindingButton::ButtonFor(const std::string& name, int sign) const {
  for (const KeyBindingButton* b : scene().FindObjectsOfType<KeyBindingButton>())
    if (b->input == name && b->sign == sign) return b;
  return nullptr;
}

void KeyBindingButton::Update() {
  if (!listening_) {
    Show();
    return;
  }
  // The press that started listening is not the new key.
  if (engine::Time::frameCount() == listenedAt_) return;
  engine::KeyCode key = engine::Input::firstKeyDown();
  engine::InputState* s = engine::InputState::Current();
  if (key == engine::KeyCode::None) {
    // Nothing else in the menu moves while a key is awaited.
    if (s) s->HideFrame();
    return;
  }
  listening_ = false;
  notice_.clear();
  if (key != engine::KeyCode::Escape && s) Bind(*s, key);
  if (s) s->HideFrame();
  Show();
}

void KeyBindingButton::Bind(engine::InputState& s, engine::KeyCode key) {
  const engine::InputMap::Entry* mine = s.map().Find(input);
  if (!mine) return;
  const bool isAxis = mine->isAxis;
  const engine::KeyCode old = engine::Input::PrimaryKey(input, sign);
  // A key works one of the inputs a player can rebind here: taken as
  // another's first key, the two swap; as a further key of another, it is
  // refused. (Inputs the screen does not list, such as stick 2, give way.)
  auto listed = [this](const std::string& name, int side) { return ButtonFor(name, side) != nullptr; };
  const Holder h = HolderOf(s.map(), input, sign, key, listed);
  std::string other;
  if (h.entry) {
    other = h.entry->name;
    const std::string what = ButtonFor(other, h.sign)->caption.Words();
    if (!h.first) {
      notice_ = engine::Tr("keys.taken", {KeyLabel(key), what});
      noticeUntil_ = engine::Time::realtimeSinceStartup() + kNoticeSeconds;
      return;
    }
    notice_ = engine::Tr("keys.swapped", {what});
    noticeUntil_ = engine::Time::realtimeSinceStartup() + kNoticeSeconds;
  }
  if (!engine::Input::RebindKey(input, key, sign)) return;
  settings::Set(SettingKey(input, sign, isAxis).c_str(), engine::ScancodeOfKey(key));
  if (!other.empty() && old != engine::KeyCode::None && engine::Input::RebindKey(other, old, h.sign))
    settings::Set(SettingKey(other, h.sign, h.entry->isAxis).c_str(), engine::ScancodeOfKey(old));
}

void KeyBindingButton::Show() {
  if (!label) return;
  std::string key = listening_ ? engine::Tr("keys.listening") : KeyLabel(engine::Input::PrimaryKey(input, sign));
  if (!notice_.empty() && engine::Time::realtimeSinceStartup() >= noticeUntil_) notice_.clear();
  label->text = caption.Words() + ": " + key + (notice_.empty() ? "" : " (" + notice_ + ")");
}

void KeyBindingButton::Reflect(engine::TypeBuilder<KeyBindingButton>& b) {
  b.Field("input", &KeyBindingButton::input)
      .Field("sign", &KeyBindingButton::sign)
      .Field("caption", &KeyBindingButton::caption)
      .Field("label", &KeyBindingButton::label)
      .Message("Listen", &KeyBindingButton::Listen)
      .Validate([](const KeyBindingButton& k, engine::LoadContext& ctx) {
        const auto& names = RequiredInputNames();
        bool known = std::find(names.buttons.begin(), names.buttons.end(), k.input) != names.buttons.end() ||
                     std::find(names.axes.begin(), names.axes.end(), k.input) != names.axes.end();
        if (!known) ctx.Error("\"" + k.input + "\" is not one of the game's input names");
      });
}

}  // namespace football
