#pragma once
// The asset folder: JSON scenes, object templates and data assets, loaded by
// path relative to the folder and cached (a file that fails, with its failure).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/assets/load_context.h"
#include "platform/assets/string_table.h"
#include "platform/core/object.h"

namespace engine {

// A shared, read-only (at run time) data asset made in the asset files.
class DataAsset : public Object {
 public:
  const std::string& assetPath() const { return assetPath_; }
  // Runs once every field of the file is read (and deferred reads are done):
  // checks across fields, reported with ctx.Error.
  virtual void AfterLoad(LoadContext& /*ctx*/) {}

 private:
  friend class AssetDatabase;
  std::string assetPath_;
};

// A reference to an object template file (instantiated at run time).
struct TemplateRef {
  std::string path;
  bool empty() const { return path.empty(); }
};

class AssetDatabase {
 public:
  explicit AssetDatabase(std::string root) : root_(std::move(root)) {}

  const std::string& root() const { return root_; }
  // The path of `relative` inside the folder, or "" with `problem` said when
  // it would lead outside it. Asset paths are relative, never climb with "..",
  // and a link inside the folder may not point out of it.
  std::string Resolve(const std::string& relative, std::string* problem = nullptr) const;
  // The path joined to the folder, unchecked (for messages).
  std::string FullPath(const std::string& relative) const;
  // A regular file inside the folder.
  bool Exists(const std::string& relative) const;

  // The bytes of a file inside the folder, at most `maxBytes`; LoadError
  // naming the file and the problem otherwise.
  std::string ReadBytes(const std::string& relative, std::size_t maxBytes = kMaxDataFileBytes) const;
  // The parsed JSON of a file; errors name the file.
  const Json& ReadJson(const std::string& relative);
  // What `check` finds wrong with a file's bytes ("" when nothing), or why
  // they cannot be read; worked out once per file, however many fields name it.
  std::string CheckFile(const std::string& relative, std::size_t maxBytes,
                        const std::function<std::string(const std::string& bytes)>& check);

  // A data asset file: {"type": "<registered asset type>", <fields>...}.
  // Null when the file holds another kind of asset; LoadError when broken.
  template <class T>
  std::shared_ptr<T> Load(const std::string& relative) {
    return std::dynamic_pointer_cast<T>(LoadAny(relative));
  }
  std::shared_ptr<DataAsset> LoadAny(const std::string& relative);

  // The folder's text tables, read at their first use. A broken table file
  // leaves them empty and stringsProblem() says what is wrong, naming the file.
  StringTable& strings();
  const std::string& stringsProblem() {
    strings();
    return stringsProblem_;
  }

 private:
  std::shared_ptr<DataAsset> LoadFresh(const std::string& relative);
  std::string root_;
  std::map<std::string, Json> json_;
  std::map<std::string, std::shared_ptr<DataAsset>> assets_;
  std::map<std::string, bool> loading_;
  // Files that could not be loaded, with why: asked for again, they fail the
  // same way without being read again.
  std::map<std::string, LoadError> failed_;
  std::map<std::string, std::string> checked_;
  StringTable strings_;
  std::string stringsProblem_;
};

class LoadContext;
void ReadValue(TemplateRef& out, const Json& j, LoadContext& ctx);
struct WriteContext;
Json WriteValue(const TemplateRef& v, const WriteContext& ctx);

}  // namespace engine
