/*
 * Collects the problems of one load with their JSON positions and holds back reference look-ups
 * until the objects exist. Readers push path segments, record errors and defer work; the loader
 * then calls RunDeferred and, last, ThrowIfErrors, which joins the problems into one exception.
 * Deferred look-ups turn paths into objects through ResolveObject.
 */
#include "platform/assets/load_context.h"

#include "platform/core/gameobject.h"
#include "platform/core/json_text.h"
#include "platform/core/scene.h"

namespace engine {

std::string LoadContext::where() const {
  if (path_.empty()) return "/";
  std::string s;
  for (const auto& p : path_) s += "/" + p;
  return s;
}

void LoadContext::Error(const std::string& problem) { ErrorAt(where(), problem); }

// EditField strips this prefix by searching for the file, ": at " and the next ": ", so the two
// must change together.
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
    // Taken out of the member first, as fn may push to deferred_ and would upset a loop over it.
    // Each fn runs with the path and scope saved by Defer, so its errors name the place of the
    // reference.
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
  // For "Door" rest is 4, the end of the path, so the root itself is meant; for "Door/Knob" it is
  // 5 and Descend starts at "Knob".
  std::size_t rest = path.find('/') == std::string::npos ? path.size() : path.find('/') + 1;
  for (GameObject* root : scene_->roots())
    if (root->name() == first) {
      if (rest >= path.size()) return root;
      // Roots may share a name, so a miss below this one moves on to the next.
      if (GameObject* g = Descend(root, path, rest)) return g;
    }
  if (path.find('/') == std::string::npos) return scene_->FindAnywhere(path);
  return nullptr;
}

Json ParseJson(const std::string& text, const std::string& file) {
  Json j;
  JsonProblem p;
  if (!ParseJsonText(text, j, p))
    throw LoadError(file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": " + p.what);
  return j;
}

}  // namespace engine
