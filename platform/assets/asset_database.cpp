/*
 * Finds files inside the asset folder and turns them into bytes, JSON or finished data assets.
 * Paths go through Resolve before a file is read. LoadAny builds on ReadJson, and LoadFresh
 * creates the registered type and fills its fields, which may load further assets through the same
 * database. Results and failures are kept in maps by relative path, so a repeated request is
 * answered without repeating the work.
 */
#include "platform/assets/asset_database.h"

#include <filesystem>

#include "platform/assets/reflect.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/text_file.h"

namespace engine {

namespace fs = std::filesystem;

std::string AssetDatabase::FullPath(const std::string& relative) const { return (fs::path(root_) / relative).string(); }

// Checks the path as text first, then compares real locations on disk to catch links.
std::string AssetDatabase::Resolve(const std::string& relative, std::string* problem) const {
  auto fail = [&](const char* why) {
    if (problem) *problem = why;
    return std::string();
  };
  fs::path rel(relative);
  if (relative.empty()) return fail("an empty path");
  if (rel.is_absolute() || rel.has_root_name()) return fail("an absolute path (paths are relative to the data folder)");
  // Compares whole components, so "a..b" is a valid name, while "a/../b" is refused even though it
  // would stay inside.
  for (const auto& part : rel)
    if (part == "..") return fail("the path leaves the data folder (\"..\")");
  fs::path full = fs::path(root_) / rel;
  // Links may be used inside the folder, but not to reach out of it.
  std::error_code ec;
  fs::path realRoot = fs::weakly_canonical(root_, ec);
  fs::path realFile = ec ? fs::path() : fs::weakly_canonical(full, ec);
  if (ec) return full.string();  // does not exist: reading it says so
  // Walks both paths component by component: with root "/data", a file in "/data2" fails at the
  // first differing part, where a plain text prefix would match. An empty last component, left by
  // a trailing slash on the root, ends the walk.
  auto r = realRoot.begin(), f = realFile.begin();
  for (; r != realRoot.end() && !r->empty(); ++r, ++f)
    if (f == realFile.end() || *f != *r) return fail("the path leads out of the data folder through a link");
  return full.string();
}

bool AssetDatabase::Exists(const std::string& relative) const {
  std::string full = Resolve(relative);
  std::error_code ec;
  return !full.empty() && fs::is_regular_file(full, ec);
}

std::string AssetDatabase::ReadBytes(const std::string& relative, std::size_t maxBytes) const {
  std::string problem;
  std::string full = Resolve(relative, &problem);
  std::string bytes;
  // ReadTextFile's result replaces the problem text, and an empty one means success.
  if (!full.empty()) problem = ReadTextFile(full, maxBytes, bytes);
  if (!problem.empty()) throw LoadError(relative + ": " + problem);
  return bytes;
}

// The returned reference stays valid as more files are read, because map entries do not move.
// Parsed JSON is looked up before failures, so a file that parsed but failed as an asset still
// yields its JSON.
const Json& AssetDatabase::ReadJson(const std::string& relative) {
  auto it = json_.find(relative);
  if (it != json_.end()) return it->second;
  if (auto f = failed_.find(relative); f != failed_.end()) throw f->second;
  try {
    Json j = ParseJson(ReadBytes(relative), relative);
    return json_.emplace(relative, std::move(j)).first->second;
  } catch (const LoadError& e) {
    failed_.emplace(relative, e);
    throw;
  }
}

std::string AssetDatabase::CheckFile(const std::string& relative, std::size_t maxBytes,
                                     const std::function<std::string(const std::string& bytes)>& check) {
  if (auto it = checked_.find(relative); it != checked_.end()) return it->second;
  std::string problem;
  try {
    problem = check(ReadBytes(relative, maxBytes));
  } catch (const LoadError& e) {
    // A read failure becomes the answer and is stored like a finding of `check`, so callers get
    // text instead of an exception.
    problem = e.what();
  }
  return checked_.emplace(relative, problem).first->second;
}

StringTable& AssetDatabase::strings() {
  if (!strings_.loaded()) {
    try {
      strings_.Load(*this);
    } catch (const LoadError& e) {
      stringsProblem_ = e.what();
    }
  }
  return strings_;
}

std::shared_ptr<DataAsset> AssetDatabase::LoadAny(const std::string& relative) {
  auto it = assets_.find(relative);
  if (it != assets_.end()) return it->second;
  if (auto f = failed_.find(relative); f != failed_.end()) throw f->second;
  // Reached when loading a file leads back to it, as when A names B and B names A; without this
  // the calls would recurse without end.
  if (loading_[relative]) throw LoadError(relative + ": the asset refers to itself");
  loading_[relative] = true;
  // Removes the in-progress mark on return and on throw alike, so a later request is not mistaken
  // for a cycle.
  struct Done {
    std::map<std::string, bool>& m;
    const std::string& k;
    ~Done() { m.erase(k); }
  } done{loading_, relative};

  try {
    auto asset = LoadFresh(relative);
    // Stored only after LoadFresh returns, so a half-read asset is never handed out from the
    // cache.
    assets_[relative] = asset;
    return asset;
  } catch (const LoadError& e) {
    failed_.emplace(relative, e);
    throw;
  }
}

std::shared_ptr<DataAsset> AssetDatabase::LoadFresh(const std::string& relative) {
  const Json& j = ReadJson(relative);
  LoadContext ctx(relative, this, nullptr);
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    ctx.Error("a data asset is an object with a \"type\" naming its kind");
    ctx.ThrowIfErrors();
  }
  std::string typeName = j["type"].get<std::string>();
  const AssetType* type = TypeRegistry::Get().FindAsset(typeName);
  if (!type || !type->create) {
    auto g = ctx.Push("type");
    ctx.Error("unknown asset type \"" + typeName + "\"");
    ctx.ThrowIfErrors();
  }
  std::shared_ptr<DataAsset> asset = type->create();
  // Set before the fields are read, so the asset knows its path while they and AfterLoad run.
  asset->assetPath_ = relative;
  type->ReadFields(asset.get(), j, ctx, {"type"});
  ctx.RunDeferred();
  // AfterLoad checks across fields, so it runs only when they were all read without error.
  if (ctx.ok()) asset->AfterLoad(ctx);
  ctx.ThrowIfErrors();
  return asset;
}

void ReadValue(TemplateRef& out, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    out.path.clear();
    return;
  }
  if (!j.is_string()) {
    ctx.Error("expected the path of a template file (a string) or null");
    return;
  }
  out.path = j.get<std::string>();
  // Without a database the path is kept unchecked.
  if (!ctx.assets()) return;
  if (!ctx.assets()->Exists(out.path)) {
    ctx.Error("no template file \"" + out.path + "\"");
    return;
  }
  // Checked once every object of the file exists, as its references may name them.
  ctx.Defer([path = out.path](LoadContext& c) { CheckTemplate(*c.assets(), path, c); });
}

// An empty reference is written as null, which ReadValue turns back into an empty path.
Json WriteValue(const TemplateRef& v, const WriteContext&) { return v.empty() ? Json() : Json(v.path); }

}  // namespace engine
