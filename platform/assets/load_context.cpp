/*
 * Collects the problems met while a file is read, each with its JSON position, and turns them into
 * one LoadError at the end. Readers push path segments and record errors; work that needs other
 * objects is queued by Defer. RunDeferred must come after those objects exist and before
 * ThrowIfErrors, or the errors of the queued work are missed. ParseJson stands apart and throws at
 * once on a syntax error.
 */
#include "platform/assets/load_context.h"

#include <algorithm>

#include "platform/core/gameobject.h"
#include "platform/core/json_text.h"
#include "platform/core/scene.h"

namespace engine {

namespace {
constexpr const char* kCut = "...";

// A segment of a position, cut as a quoted run would be.
std::string CutSegment(const std::string& segment) {
  if (segment.size() <= LoadContext::kMaxQuoted) return segment;
  return segment.substr(0, LoadContext::kMaxQuoted) + kCut;
}
}  // namespace

// Quotes are paired from left to right with no notion of escapes, and an unpaired last quote
// leaves the rest uncut. A run of 100 characters becomes its first 80 plus three dots, still
// inside its quotes.
std::string CutQuoted(const std::string& text) {
  std::string out;
  out.reserve(std::min(text.size(), std::size_t{4096}));
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('"', i);
    const std::size_t close = open == std::string::npos ? std::string::npos : text.find('"', open + 1);
    if (close == std::string::npos) {
      out.append(text, i, std::string::npos);
      break;
    }
    out.append(text, i, open + 1 - i);
    const std::size_t length = close - open - 1;
    if (length <= LoadContext::kMaxQuoted) {
      out.append(text, open + 1, length);
    } else {
      out.append(text, open + 1, LoadContext::kMaxQuoted);
      out += kCut;
    }
    out += '"';
    i = close + 1;
  }
  return out;
}

std::string LoadContext::where() const {
  if (path_.empty()) return "/";
  std::string s;
  for (const auto& p : path_) s += "/" + CutSegment(p);
  return s;
}

void LoadContext::Error(const std::string& problem) { ErrorAt(where(), problem); }

void LoadContext::ErrorAt(const std::string& where, const std::string& problem) {
  errors_.push_back(file_ + ": at " + where + ": " + CutQuoted(problem));
  // Kept in both lists: errors_ is what gets printed, problems_ is what a LoadError hands on to
  // the load that refers to this one.
  problems_.push_back(errors_.back());
}

void LoadContext::ErrorFrom(const std::string& problem, const LoadError& cause) {
  bool news = false;
  for (const auto& p : cause.problems()) {
    if (std::find(problems_.begin(), problems_.end(), p) != problems_.end()) continue;
    problems_.push_back(p);
    news = true;
  }
  if (!news) {
    // Nothing new to print, but ok() and ThrowIfErrors must still see the failure.
    failedQuietly_ = true;
    return;
  }
  errors_.push_back(file_ + ": at " + where() + ": " + CutQuoted(problem) + ":\n  " + cause.what());
}

void LoadContext::ThrowIfErrors() const {
  if (errors_.empty() && !failedQuietly_) return;
  std::string msg;
  const std::size_t shown = std::min(errors_.size(), kMaxReported);
  for (std::size_t i = 0; i < shown; ++i) msg += (msg.empty() ? "" : "\n") + errors_[i];
  if (errors_.size() > shown)
    msg += "\n" + file_ + ": and " + std::to_string(errors_.size() - shown) + " more problems";
  // Reached when every failure was a quiet one, so there is no error text.
  if (msg.empty()) msg = file_ + ": cannot be loaded (what it refers to is broken)";
  throw LoadError(msg, problems_);
}

void LoadContext::Defer(std::function<void(LoadContext&)> fn) { deferred_.push_back({path_, scope_, std::move(fn)}); }

void LoadContext::RunDeferred() {
  // Deferred work may defer more; run until none is left.
  while (!deferred_.empty()) {
    // Moved out first, since a callback may call Defer and grow deferred_ while the batch is being
    // walked.
    auto batch = std::move(deferred_);
    deferred_.clear();
    for (auto& d : batch) {
      // The callback sees the position and scope of the moment it was deferred, so its errors name
      // the right value.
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
  // For "Team/Keeper", first is "Team" and rest is 5. Without a slash rest is the path's length,
  // so the root itself is the answer.
  std::size_t rest = path.find('/') == std::string::npos ? path.size() : path.find('/') + 1;
  for (GameObject* root : scene_->roots())
    if (root->name() == first) {
      if (rest >= path.size()) return root;
      // Roots may share a name, so a failed descent goes on to the next one.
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
