/*
 * Builds a skeleton from JSON and answers lookups on its bone tree. Bones are read first and
 * linked to parents and mirror partners by index; the humanoid map is read in a deferred step,
 * since it looks bones up by name. FromJson runs the whole sequence and throws if any step
 * reported an error.
 */
#include "platform/animation/skeleton.h"

#include <map>

#include "platform/animation/json_fields.h"
#include "platform/assets/reflect.h"

namespace engine {

namespace {

// Indexed by HumanBone, so the order here has to follow the enum; a swapped pair would assign
// bones to the wrong parts.
constexpr std::array<std::string_view, static_cast<std::size_t>(HumanBone::Count)> kHumanKeys = {
    "hips",         "spine",    "chest",         "neck",          "head",      "leftUpperArm",
    "leftLowerArm", "leftHand", "rightUpperArm", "rightLowerArm", "rightHand", "leftUpperLeg",
    "leftLowerLeg", "leftFoot", "rightUpperLeg", "rightLowerLeg", "rightFoot"};

// "Arm.L" <-> "Arm.R"; other names have no partner.
std::string MirrorName(const std::string& name) {
  // The size test demands at least one character before the dot, so ".L" counts as a plain name.
  if (name.size() > 2 && name[name.size() - 2] == '.') {
    char side = name.back();
    if (side == 'L') return name.substr(0, name.size() - 1) + "R";
    if (side == 'R') return name.substr(0, name.size() - 1) + "L";
  }
  return name;
}

}  // namespace

std::string_view HumanBoneKey(HumanBone b) { return kHumanKeys[static_cast<std::size_t>(b)]; }

int Skeleton::FindBone(std::string_view name) const {
  for (std::size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Climbs the parent links from `bone` until it meets `ancestor` or passes the root. It ends
// because a parent's index is lower than its child's. A negative `bone` gives false.
bool Skeleton::IsWithin(int bone, int ancestor) const {
  for (int b = bone; b >= 0; b = bones_[static_cast<std::size_t>(b)].parent)
    if (b == ancestor) return true;
  return false;
}

class SkeletonReader {
 public:
  // Faulty entries are reported and reading goes on, so one load can list several errors.
  static void ReadBones(Skeleton& s, const Json& j, LoadContext& ctx) {
    using namespace animjson;
    if (!j.is_array() || j.empty()) {
      ctx.Error("expected a non-empty array of bones");
      return;
    }
    // Holds just the bones accepted so far, which is what makes a parent listed after its child an
    // unknown one.
    std::map<std::string, int, std::less<>> index;
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto g = ctx.Push(i);
      const Json& b = j[i];
      if (!CheckKeys(b, {"name", "parent", "position"}, "a bone", ctx)) continue;
      SkeletonBone bone;
      ReadString(b, "name", bone.name, ctx);
      if (bone.name.empty()) {
        ctx.Error("a bone needs a non-empty \"name\"");
        continue;
      }
      if (index.count(bone.name)) {
        ctx.Error("duplicate bone \"" + bone.name + "\"");
        continue;
      }
      std::string parent;
      ReadString(b, "parent", parent, ctx);
      if (!parent.empty()) {
        auto it = index.find(parent);
        auto gp = ctx.Push("parent");
        if (it == index.end())
          ctx.Error("unknown parent \"" + parent + "\" (parents come before their children)");
        else
          bone.parent = it->second;
      } else if (!s.bones_.empty()) {
        // An empty or absent parent is accepted only while no bone has been stored, which keeps
        // the tree to a single root.
        ctx.Error("only the first bone is the root: give \"" + bone.name + "\" a \"parent\"");
      }
      if (b.contains("position")) {
        auto gp = ctx.Push("position");
        ReadFinite3(b["position"], bone.position, ctx);
      }
      // The index is the stored count, not `i`: if entry 1 was skipped, entry 2 becomes bone 1.
      // The name is recorded before the move below empties it.
      index.emplace(bone.name, static_cast<int>(s.bones_.size()));
      s.bones_.push_back(std::move(bone));
    }
    // A second pass, because a partner may be listed after the bone. A central bone finds itself
    // by its own name, and "Arm.L" without an "Arm.R" falls back to itself.
    for (std::size_t i = 0; i < s.bones_.size(); ++i) {
      int m = s.FindBone(MirrorName(s.bones_[i].name));
      s.bones_[i].mirror = m >= 0 ? m : static_cast<int>(i);
    }
  }

  static void ReadHumanoid(Skeleton& s, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
      ctx.Error("expected an object of human parts and bone names");
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      auto g = ctx.Push(it.key());
      // The position of the key in the table is also the slot in human_; reaching the table's size
      // means no key matched.
      std::size_t part = 0;
      while (part < kHumanKeys.size() && kHumanKeys[part] != it.key()) ++part;
      if (part == kHumanKeys.size()) {
        std::string list;
        for (auto k : kHumanKeys) list += (list.empty() ? "" : ", ") + std::string(k);
        ctx.Error("unknown human part \"" + it.key() + "\" (parts: " + list + ")");
        continue;
      }
      if (!it->is_string()) {
        ctx.Error("expected the name of a bone");
        continue;
      }
      int bone = s.FindBone(it->get<std::string>());
      if (bone < 0) ctx.Error("unknown bone \"" + it->get<std::string>() + "\"");
      s.human_[part] = bone;
    }
  }
};

void Skeleton::Reflect(TypeBuilder<Skeleton>& b) {
  // The deferred read keeps its own copy of the JSON but refers to the skeleton, which must stay
  // alive until the deferred reads have run. A description is checked for its type and its text is
  // not stored.
  b.Custom("bones", [](Skeleton& s, const Json& j, LoadContext& ctx) { SkeletonReader::ReadBones(s, j, ctx); })
      .Custom("humanoid",
              [](Skeleton& s, const Json& j, LoadContext& ctx) {
                // After the bones, wherever the key stands in the file.
                ctx.Defer([&s, copy = j](LoadContext& d) { SkeletonReader::ReadHumanoid(s, copy, d); });
              })
      .Custom("description", [](Skeleton&, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.Error("expected a string");
      });
}

void Skeleton::AfterLoad(LoadContext& ctx) {
  if (bones_.empty()) ctx.Error("a skeleton needs \"bones\"");
}

// Loads without an asset database. The order matters: fields, then deferred reads, then AfterLoad,
// which is skipped once an error is reported.
std::shared_ptr<Skeleton> Skeleton::FromJson(const Json& j, const std::string& file) {
  LoadContext ctx(file, nullptr, nullptr);
  auto s = std::make_shared<Skeleton>();
  if (!j.is_object()) {
    ctx.Error("a skeleton is a JSON object");
    ctx.ThrowIfErrors();
  }
  RecordOf<Skeleton>().ReadFields(s.get(), j, ctx, {"type"});
  ctx.RunDeferred();
  if (ctx.ok()) s->AfterLoad(ctx);
  ctx.ThrowIfErrors();
  return s;
}

}  // namespace engine
