#pragma once
// State of one load (a scene, a template or a data asset): where in the JSON
// we are, the errors found so far, and references resolved once every object
// of the file exists.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

class AssetDatabase;
class Scene;
class GameObject;

// A file that cannot be loaded; the message names the file, the JSON position
// and the problem (one line per problem).
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& what) : std::runtime_error(what), problems_{what} {}
  LoadError(const std::string& what, std::vector<std::string> problems)
      : std::runtime_error(what), problems_(std::move(problems)) {}
  // The problems at the bottom of the failure (in the files themselves, not a
  // reference to a broken file): one broken file met along many references is
  // reported once.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

class LoadContext {
 public:
  LoadContext(std::string file, AssetDatabase* assets, Scene* scene)
      : file_(std::move(file)), assets_(assets), scene_(scene) {}

  const std::string& file() const { return file_; }
  AssetDatabase* assets() const { return assets_; }
  Scene* scene() const { return scene_; }

  // JSON pointer of the value being read, e.g. /objects/3/components/1/team.
  std::string where() const;
  class PathGuard {
   public:
    PathGuard(LoadContext& c, std::string seg) : c_(c) { c_.path_.push_back(std::move(seg)); }
    ~PathGuard() { c_.path_.pop_back(); }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

   private:
    LoadContext& c_;
  };
  PathGuard Push(std::string segment) { return PathGuard(*this, std::move(segment)); }
  PathGuard Push(std::size_t index) { return PathGuard(*this, std::to_string(index)); }

  // Records a problem at the current position.
  void Error(const std::string& problem);
  void ErrorAt(const std::string& where, const std::string& problem);
  // A reference that cannot be loaded: `problem` with the cause below it,
  // unless every problem of the cause is already reported in this load (a
  // broken file many objects refer to); the load fails either way.
  void ErrorFrom(const std::string& problem, const LoadError& cause);
  bool ok() const { return errors_.empty() && !failedQuietly_; }
  const std::vector<std::string>& errors() const { return errors_; }
  // Throws LoadError with every problem found (the first kMaxReported of
  // them), when there is any.
  void ThrowIfErrors() const;
  static constexpr std::size_t kMaxReported = 40;
  // Quoted names and keys in a message are cut to this many characters.
  static constexpr std::size_t kMaxQuoted = 80;

  // Object the relative references of the current template instance start from.
  GameObject* scopeRoot() const { return scope_; }
  void setScopeRoot(GameObject* root) { scope_ = root; }

  // Runs `fn` after every object exists, at the current position and scope.
  void Defer(std::function<void(LoadContext&)> fn);
  void RunDeferred();

  // Finds an object by path: first below the scope root ("." is the root
  // itself), then from the scene's roots, then anywhere in the scene.
  GameObject* ResolveObject(const std::string& path) const;

 private:
  struct Pending {
    std::vector<std::string> path;
    GameObject* scope;
    std::function<void(LoadContext&)> fn;
  };
  std::string file_;
  AssetDatabase* assets_;
  Scene* scene_;
  GameObject* scope_ = nullptr;
  std::vector<std::string> path_;
  std::vector<std::string> errors_;
  std::vector<std::string> problems_;  // see LoadError::problems
  bool failedQuietly_ = false;
  std::vector<Pending> deferred_;
};

// The largest data file (scene, template, asset, input map) the game reads.
inline constexpr std::size_t kMaxDataFileBytes = 16 * 1024 * 1024;

// `text` with every quoted run longer than LoadContext::kMaxQuoted cut short
// (a name of a megabyte in a broken file stays out of the message).
std::string CutQuoted(const std::string& text);

// Parses JSON text; a syntax error, a nesting too deep or a number beyond a
// double names the file, line and column.
Json ParseJson(const std::string& text, const std::string& file);

}  // namespace engine
