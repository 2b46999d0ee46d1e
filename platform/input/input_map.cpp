/*
 * Builds an input map from JSON and answers lookups by name. Parse and Load both lead to FromJson,
 * which gives an empty map to a reader; the reader fills it, collects problems along with their
 * place in the file, and throws at the end if there were any. Buttons and axes share one entry
 * list and one name index. Touch controls store positions in that list, so entries must be read
 * before them. SetPrimaryKey and AddKey later edit bindings in place, which keeps those positions
 * valid.
 */
#include "platform/input/input_map.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/assets/asset_database.h"
#include "platform/assets/file_numbers.h"

namespace engine {

// Reads one map file, collecting every problem before giving up.
class InputMapReader {
 public:
  InputMapReader(InputMap& map, const std::string& file) : map_(map), ctx_(file, nullptr, nullptr) {
    map_.file_ = file;
  }

  void Read(const Json& j, const InputMapRequirement& required) {
    if (!j.is_object()) {
      // None of the steps below can work on a non-object, so this throws at once instead of
      // collecting further problems.
      ctx_.Error("an input map is an object with \"buttons\" and \"axes\"");
      ctx_.ThrowIfErrors();
    }
    OnlyFields(j, {"deadZone", "triggerThreshold", "buttons", "axes", "touch"});
    // Read ahead of the entries because each one starts with a copy of this value, which an axis
    // may then replace with its own.
    float deadZone = 0.2f;
    if (j.contains("deadZone")) {
      auto g = ctx_.Push("deadZone");
      deadZone = Fraction(j["deadZone"], deadZone);
    }
    if (j.contains("triggerThreshold")) {
      auto g = ctx_.Push("triggerThreshold");
      map_.triggerThreshold_ = Fraction(j["triggerThreshold"], map_.triggerThreshold_);
      // Fraction accepts 0, so the lower bound needs this extra check.
      if (map_.triggerThreshold_ <= 0.0f) ctx_.Error("a trigger threshold must be above 0");
    }
    ReadEntries(j, "buttons", false, deadZone);
    ReadEntries(j, "axes", true, deadZone);
    // Checked once both sections are in, so that a name found in the wrong section gets a
    // different message from one that is missing.
    CheckRequired(required.buttons, false);
    CheckRequired(required.axes, true);
    if (j.contains("touch")) {
      auto g = ctx_.Push("touch");
      ReadTouch(j["touch"]);
    }
    ctx_.ThrowIfErrors();
  }

 private:
  // A misspelt optional field would otherwise go unnoticed and leave its default in force. The
  // message lists the accepted names.
  void OnlyFields(const Json& j, std::initializer_list<std::string_view> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
      std::string list;
      for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      auto g = ctx_.Push(it.key());
      ctx_.Error("unknown field \"" + it.key() + "\" (expected " + list + ")");
    }
  }

  // A number in [0, 1).
  float Fraction(const Json& j, float fallback) {
    // The upper bound is exclusive: 0.99 passes, 1 does not. The type test comes first because
    // get<double>() needs a number.
    if (!j.is_number() || j.get<double>() < 0.0 || j.get<double>() >= 1.0) {
      ctx_.Error("expected a number from 0 up to (not including) 1");
      return fallback;
    }
    return j.get<float>();
  }

  float Positive(const Json& j, float fallback) {
    // The comparisons are negated so that a NaN, for which both are false, is refused too.
    if (!j.is_number() || !(j.get<double>() > 0.0) || !(j.get<double>() <= kMaxFileNumber)) {
      ctx_.Error("expected a number above 0 (at most " + NumberText(kMaxFileNumber) + ")");
      return fallback;
    }
    return j.get<float>();
  }

  // A coordinate in screen fractions: finite and within the bound of every number in a file.
  static bool Coordinate(const Json& v) { return v.is_number() && std::fabs(v.get<double>()) <= kMaxFileNumber; }

  Vec2 Point(const Json& j) {
    if (!j.is_array() || j.size() != 2 || !Coordinate(j[0]) || !Coordinate(j[1])) {
      ctx_.Error("expected a point [x, y] in screen fractions");
      return Vec2{0.0f};
    }
    return {j[0].get<float>(), j[1].get<float>()};
  }

  std::string Text(const Json& j) {
    if (!j.is_string()) {
      ctx_.Error("expected a string");
      return {};
    }
    return j.get<std::string>();
  }

  KeyCode Key(const Json& j) {
    if (j.is_string()) {
      auto k = EnumFromName<KeyCode>(j.get<std::string>());
      // None has an entry in the name table, but here it is the failure result, so a file may not
      // use it as a key. Callers drop a None without a message of their own, since one has been
      // recorded by then.
      if (k && *k != KeyCode::None) return *k;
      ctx_.Error("unknown key \"" + j.get<std::string>() +
                 "\" (keys are named by their place on a US keyboard: A..Z, Alpha0..Alpha9, "
                 "Keypad0..Keypad9, KeypadEnter, F1..F12, UpArrow, LeftShift, Space, Return, Comma, ...)");
    } else {
      ctx_.Error("expected the name of a key");
    }
    return KeyCode::None;
  }

  // `out` is written only when the result is true; on false the problem is already recorded and
  // the caller just skips the value.
  template <NamedEnum E>
  bool Named(const Json& j, E& out, const char* what) {
    if (j.is_string()) {
      if (auto v = EnumFromName<E>(j.get<std::string>())) {
        out = *v;
        return true;
      }
      ctx_.Error(std::string("unknown ") + what + " \"" + j.get<std::string>() + "\" (expected one of " +
                 EnumNameList<E>() + ")");
    } else {
      ctx_.Error(std::string("expected the name of a ") + what);
    }
    return false;
  }

  template <class Fn>
  void EachOf(const Json& entry, const char* field, Fn fn) {
    // A missing list counts as an empty one; only a field of the wrong type is a problem.
    if (!entry.contains(field)) return;
    auto g = ctx_.Push(field);
    const Json& list = entry[field];
    if (!list.is_array()) {
      ctx_.Error("expected an array");
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Held for the duration of `fn`, so that problems it reports carry the element's index.
      auto gi = ctx_.Push(i);
      fn(list[i]);
    }
  }

  void ReadEntries(const Json& j, const char* section, bool axes, float deadZone) {
    if (!j.contains(section)) return;
    auto g = ctx_.Push(section);
    const Json& s = j[section];
    if (!s.is_object()) {
      ctx_.Error(std::string("expected an object of ") + (axes ? "axis" : "button") + " names");
      return;
    }
    for (auto it = s.begin(); it != s.end(); ++it) {
      auto ge = ctx_.Push(it.key());
      // The index covers both sections and buttons are read first, so a clash comes to light while
      // the axes are read. The button keeps the name.
      if (map_.index_.count(it.key())) {
        ctx_.Error("\"" + it.key() + "\" is both a button and an axis");
        continue;
      }
      InputMap::Entry e;
      e.name = it.key();
      e.isAxis = axes;
      e.deadZone = deadZone;
      ReadEntry(it.value(), e);
      // The list's size before the push is the new entry's position, and the name must be used
      // before the entry is moved from. An entry with problems is stored as well, so that later
      // references to it do not add misleading "not a name" messages.
      map_.index_[e.name] = static_cast<int>(map_.entries_.size());
      map_.entries_.push_back(std::move(e));
    }
  }

  void ReadEntry(const Json& j, InputMap::Entry& e) {
    if (!j.is_object()) {
      ctx_.Error("expected an object of bindings");
      return;
    }
    // A button may also list gamepadAxes, which lets a trigger act as a button. Only an axis may
    // set its own dead zone.
    if (e.isAxis)
      OnlyFields(j, {"keys", "controller", "gamepadAxes", "deadZone"});
    else
      OnlyFields(j, {"keys", "controller", "gamepad", "gamepadAxes"});

    EachOf(j, "keys", [&](const Json& k) {
      if (!e.isAxis) {
        if (KeyCode c = Key(k); c != KeyCode::None) e.keys.push_back(c);
        return;
      }
      if (!k.is_array() || k.size() != 2) {
        ctx_.Error("expected a key pair [negative, positive]");
        return;
      }
      InputMap::KeyPair p;
      {
        auto g0 = ctx_.Push(std::size_t{0});
        p.negative = Key(k[0]);
      }
      {
        auto g1 = ctx_.Push(std::size_t{1});
        p.positive = Key(k[1]);
      }
      // A pair needs both ends. If either key was bad, its problem is already recorded under index
      // 0 or 1 and the pair is left out.
      if (p.negative != KeyCode::None && p.positive != KeyCode::None) e.keyPairs.push_back(p);
    });
    EachOf(j, "gamepad", [&](const Json& b) {
      GamepadButton v{};
      if (Named(b, v, "controller button")) e.gamepadButtons.push_back(v);
    });
    EachOf(j, "gamepadAxes", [&](const Json& a) {
      // A leading minus reverses the axis: "-LeftY" becomes LeftY with sign -1, which turns the
      // hardware's y-down stick into an axis that is positive upward. A value that is not a string
      // is passed on as it is, so that Named reports it.
      InputMap::AxisBinding ab;
      Json name = a;
      if (a.is_string() && !a.get<std::string>().empty() && a.get<std::string>()[0] == '-') {
        ab.sign = -1.0f;
        name = a.get<std::string>().substr(1);
      }
      if (Named(name, ab.axis, "controller axis")) e.gamepadAxes.push_back(ab);
    });
    if (j.contains("deadZone")) {
      auto g = ctx_.Push("deadZone");
      e.deadZone = Fraction(j["deadZone"], e.deadZone);
    }
    // Counts the bindings that were read successfully. Any of them needs an explicit controller
    // number, as no default controller is assumed; an entry with keys alone may omit it.
    bool usesController = !e.gamepadButtons.empty() || !e.gamepadAxes.empty();
    if (j.contains("controller")) {
      auto g = ctx_.Push("controller");
      int controller = 0;
      // IntegerValue has to come first, since the range tests use the number it stores.
      if (!IntegerValue(j["controller"], controller) || controller < 1 || controller > kMaxGamepads)
        ctx_.Error("expected a controller number from 1 to " + std::to_string(kMaxGamepads));
      else
        e.controller = controller;
    } else if (usesController) {
      ctx_.Error("controller bindings need \"controller\": the number of the game controller");
    }
  }

  void CheckRequired(const std::vector<std::string>& names, bool axes) {
    const char* kind = axes ? "axis" : "button";
    auto g = ctx_.Push(axes ? "axes" : "buttons");
    for (const auto& n : names) {
      const InputMap::Entry* e = map_.Find(n);
      if (!e)
        ctx_.Error("the map lacks the " + std::string(kind) + " \"" + n + "\"");
      else if (e->isAxis != axes)
        ctx_.Error("\"" + n + "\" must be " + (axes ? "an axis" : "a button") + ", not " +
                   (axes ? "a button" : "an axis"));
    }
  }

  // Resolves a name to its position in the entry list, which touch controls keep in place of the
  // name. The result is -1 when it cannot be resolved or is of the wrong kind, so this works only
  // after ReadEntries has run for both sections.
  int NameOf(const Json& j, bool axis) {
    std::string n = Text(j);
    if (n.empty()) return -1;
    int i = map_.IndexOf(n);
    if (i < 0) {
      ctx_.Error("\"" + n + "\" is not a name of this map");
      return -1;
    }
    if (map_.entries_[i].isAxis != axis) {
      ctx_.Error("\"" + n + "\" must be " + (axis ? "an axis" : "a button"));
      return -1;
    }
    return i;
  }

  void ReadTouch(const Json& j) {
    if (!j.is_object()) {
      ctx_.Error("expected an object with \"regions\"");
      return;
    }
    OnlyFields(j, {"mouseAsFinger", "regions"});
    TouchLayout& t = map_.touch_;
    if (j.contains("mouseAsFinger")) {
      auto g = ctx_.Push("mouseAsFinger");
      if (j["mouseAsFinger"].is_boolean())
        t.mouseAsFinger = j["mouseAsFinger"].get<bool>();
      else
        ctx_.Error("expected true or false");
    }
    EachOf(j, "regions", [&](const Json& r) {
      if (!r.is_object()) {
        ctx_.Error("expected a region object with \"rect\", \"sticks\" and \"buttons\"");
        return;
      }
      OnlyFields(r, {"rect", "sticks", "buttons"});
      TouchRegion region;
      if (r.contains("rect")) {
        auto g = ctx_.Push("rect");
        const Json& a = r["rect"];
        // The order matters: the element tests assume an array of four, and the size comparisons
        // below run only when `ok` holds. A region may start outside the screen, but its width and
        // height must be above 0.
        bool ok = a.is_array() && a.size() == 4 && std::all_of(a.begin(), a.end(), Coordinate);
        if (!ok || a[2].get<float>() <= 0.0f || a[3].get<float>() <= 0.0f)
          ctx_.Error("expected a rectangle [x, y, width, height] in screen fractions");
        else
          region.rect = {a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>()};
      }
      EachOf(r, "sticks", [&](const Json& s) {
        if (!s.is_object()) {
          ctx_.Error("expected a stick object");
          return;
        }
        OnlyFields(s, {"center", "radius", "deadZone", "horizontal", "vertical", "label"});
        // A stick's dead zone starts from its own default; the map-wide value is not applied to
        // it.
        TouchStick st;
        ReadCircle(s, st.center, st.radius);
        if (s.contains("deadZone")) {
          auto g = ctx_.Push("deadZone");
          st.deadZone = Fraction(s["deadZone"], st.deadZone);
        }
        if (s.contains("label")) {
          auto g = ctx_.Push("label");
          st.label = Text(s["label"]);
        }
        // A stick drives two axes and both are required. Each is resolved as an axis, so naming a
        // button here is a problem.
        for (const char* f : {"horizontal", "vertical"}) {
          auto g = ctx_.Push(f);
          if (!s.contains(f)) {
            ctx_.Error(std::string("a stick needs the axis it publishes as \"") + f + "\"");
            continue;
          }
          (std::string_view(f) == "horizontal" ? st.horizontal : st.vertical) = NameOf(s[f], true);
        }
        region.sticks.push_back(st);
      });
      EachOf(r, "buttons", [&](const Json& b) {
        if (!b.is_object()) {
          ctx_.Error("expected a button object");
          return;
        }
        OnlyFields(b, {"name", "label", "center", "radius"});
        TouchButton bt;
        ReadCircle(b, bt.center, bt.radius);
        {
          // Pushed before the test so that a missing name is reported under "name" too.
          auto g = ctx_.Push("name");
          if (b.contains("name"))
            bt.name = NameOf(b["name"], false);
          else
            ctx_.Error("a button needs the \"name\" it publishes");
        }
        if (b.contains("label")) {
          auto g = ctx_.Push("label");
          bt.label = Text(b["label"]);
        }
        region.buttons.push_back(bt);
      });
      // Regions keep the file's order, and one with problems is still added, so a region's index
      // matches its place in the file.
      t.regions.push_back(std::move(region));
    });
  }

  // The center is required, while a missing radius keeps the value the caller's object already
  // has.
  void ReadCircle(const Json& j, Vec2& center, float& radius) {
    {
      auto g = ctx_.Push("center");
      if (j.contains("center"))
        center = Point(j["center"]);
      else
        ctx_.Error("expected the \"center\" [x, y] of the control");
    }
    if (j.contains("radius")) {
      auto g = ctx_.Push("radius");
      radius = Positive(j["radius"], radius);
    }
  }

  InputMap& map_;
  LoadContext ctx_;
};

InputMap InputMap::FromJson(const Json& j, const std::string& file, const InputMapRequirement& required) {
  InputMap map;
  // The reader lives only for this statement and writes straight into `map`. If Read throws, the
  // partly filled map is discarded and the caller gets nothing.
  InputMapReader(map, file).Read(j, required);
  return map;
}

InputMap InputMap::Parse(const std::string& text, const std::string& file, const InputMapRequirement& required) {
  return FromJson(ParseJson(text, file), file, required);
}

// The path doubles as the file name shown in messages.
InputMap InputMap::Load(AssetDatabase& assets, const std::string& relativePath, const InputMapRequirement& required) {
  return FromJson(assets.ReadJson(relativePath), relativePath, required);
}

int InputMap::IndexOf(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? -1 : it->second;
}

// The pointer leads into the entry list. Rebinding a key leaves it valid, but adding entries could
// move them.
const InputMap::Entry* InputMap::Find(std::string_view name) const {
  int i = IndexOf(name);
  return i < 0 ? nullptr : &entries_[i];
}

// Replaces the first binding only: keys [Space, J] rebound to K become [K, J]. None is refused
// because it stands for "no key". Other names are not searched, so one key may end up driving
// several of them.
bool InputMap::SetPrimaryKey(std::string_view name, KeyCode key, int sign) {
  int i = IndexOf(name);
  if (i < 0 || key == KeyCode::None) return false;
  Entry& e = entries_[static_cast<std::size_t>(i)];
  if (!e.isAxis) {
    if (e.keys.empty())
      e.keys.push_back(key);
    else
      e.keys[0] = key;
    return true;
  }
  // An axis without keys gets a new pair, of which only the requested half is set. With an
  // existing pair [A, D], sign 1 and RightArrow give [A, RightArrow]; a sign of 0 counts as
  // negative.
  if (e.keyPairs.empty()) e.keyPairs.push_back({});
  (sign > 0 ? e.keyPairs[0].positive : e.keyPairs[0].negative) = key;
  return true;
}

// Adds at the end, so an existing primary key stays first. A key that is already listed is a
// success without a second copy. Axes are refused, since their keys come in pairs.
bool InputMap::AddKey(std::string_view name, KeyCode key) {
  int i = IndexOf(name);
  if (i < 0 || key == KeyCode::None || entries_[static_cast<std::size_t>(i)].isAxis) return false;
  auto& keys = entries_[static_cast<std::size_t>(i)].keys;
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  return true;
}

KeyCode InputMap::PrimaryKey(std::string_view name, int sign) const {
  const Entry* e = Find(name);
  if (!e) return KeyCode::None;
  if (!e->isAxis) return e->keys.empty() ? KeyCode::None : e->keys[0];
  if (e->keyPairs.empty()) return KeyCode::None;
  // Chooses the half by the same rule as SetPrimaryKey, so a key set with a given sign is read
  // back with that sign.
  return sign > 0 ? e->keyPairs[0].positive : e->keyPairs[0].negative;
}

}  // namespace engine
