#include "platform/assets/load_context.h"

#include <fstream>
#include <sstream>

#include "platform/core/gameobject.h"
#include "platform/core/scene.h"

namespace engine {

std::string LoadContext::where() const {
  if (path_.empty()) return "/";
  std::string s;
  for (const auto& p : path_) s += "/" + p;
  return s;
}

void LoadContext::Error(const std::string& problem) { ErrorAt(where(), problem); }

void LoadContext::ErrorAt(const std::string& where, const std::string& problem) {
  errors_.push_back(file_ + ": at " + where + ": " + problem);
}

void LoadContext::ThrowIfErrors() const {
  if (errors_.empty()) return;
  std::string msg;
  for (const auto& e : errors_) msg += (msg.empty() ? "" : "\n") + e;
  throw LoadError(msg);
}

void LoadContext::Defer(std::function<void(LoadContext&)> fn) {
  deferred_.push_back({path_, scope_, std::move(fn)});
}

void LoadContext::RunDeferred() {
  // Deferred work may defer more; run until none is left.
  while (!deferred_.empty()) {
    auto batch = std::move(deferred_);
    deferred_.clear();
    for (auto& d : batch) {
      auto savedPath = path_;
      auto savedScope = scope_;
      path_ = d.path;
      scope_ = d.scope;
      d.fn(*this);
      path_ = savedPath;
      scope_ = savedScope;
    }
  }
}

namespace {
GameObject* Descend(GameObject* from, const std::string& path, std::size_t start) {
  GameObject* cur = from;
  while (cur && start < path.size()) {
    std::size_t slash = path.find('/', start);
    std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Transform* t = cur->transform().Find(seg);
    cur = t ? t->gameObject() : nullptr;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur;
}
}  // namespace

GameObject* LoadContext::ResolveObject(const std::string& path) const {
  if (path.empty()) return nullptr;
  if (scope_) {
    if (path == ".") return scope_;
    if (GameObject* g = Descend(scope_, path, 0)) return g;
  }
  if (!scene_) return nullptr;
  std::string first = path.substr(0, path.find('/'));
  std::size_t rest = path.find('/') == std::string::npos ? path.size() : path.find('/') + 1;
  for (GameObject* root : scene_->roots())
    if (root->name() == first) {
      if (rest >= path.size()) return root;
      if (GameObject* g = Descend(root, path, rest)) return g;
    }
  if (path.find('/') == std::string::npos) return scene_->FindAnywhere(path);
  return nullptr;
}

Json ParseJson(const std::string& text, const std::string& file) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Turn the byte offset into a line and column.
    std::size_t line = 1, col = 1;
    std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    for (std::size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string what = e.what();
    // Keep the library's explanation without its own position prefix.
    auto pos = what.find("syntax error");
    if (pos != std::string::npos) what = what.substr(pos);
    std::ostringstream os;
    os << file << ":" << line << ":" << col << ": invalid JSON: " << what;
    throw LoadError(os.str());
  }
}

Json ReadJsonFile(const std::string& path, const std::string& displayName) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError(displayName + ": cannot open file");
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseJson(ss.str(), displayName);
}

}  // namespace engine
