#include "platform/assets/asset_database.h"

#include <filesystem>

#include "platform/assets/reflect.h"

namespace engine {

std::string AssetDatabase::FullPath(const std::string& relative) const {
  return (std::filesystem::path(root_) / relative).string();
}

bool AssetDatabase::Exists(const std::string& relative) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(FullPath(relative), ec);
}

const Json& AssetDatabase::ReadJson(const std::string& relative) {
  auto it = json_.find(relative);
  if (it != json_.end()) return it->second;
  Json j = ReadJsonFile(FullPath(relative), relative);
  return json_.emplace(relative, std::move(j)).first->second;
}

std::shared_ptr<DataAsset> AssetDatabase::LoadAny(const std::string& relative) {
  auto it = assets_.find(relative);
  if (it != assets_.end()) return it->second;
  if (loading_[relative]) throw LoadError(relative + ": the asset refers to itself");
  loading_[relative] = true;
  struct Done {
    std::map<std::string, bool>& m;
    const std::string& k;
    ~Done() { m.erase(k); }
  } done{loading_, relative};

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
  asset->assetPath_ = relative;
  type->ReadFields(asset.get(), j, ctx, {"type"});
  ctx.RunDeferred();
  if (ctx.ok()) asset->AfterLoad(ctx);
  ctx.ThrowIfErrors();
  assets_[relative] = asset;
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
  if (ctx.assets() && !ctx.assets()->Exists(out.path)) ctx.Error("no template file \"" + out.path + "\"");
}

}  // namespace engine
