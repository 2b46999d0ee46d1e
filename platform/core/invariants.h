#pragma once
// The checking mode: rules of a sound simulation, tested after every frame.
// A check says what it finds broken; the first broken rule stops the run.
//
// Checks come from two places: engine-wide ones handed to the checker (finite
// numbers, bodies inside bodies), and components of the current scene that
// implement InvariantCheck (rules of the game the scene holds), so that a
// scene brings its own rules as data.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Scene;

// One broken rule: its kind ("finite", "overlap", ...), the object it names
// (a path from the scene root) and what is wrong, in words.
struct InvariantBreak {
  std::string kind;
  std::string object;
  std::string detail;
  long frame = 0;
  double gameSeconds = 0.0;
};

class InvariantCheck {
 public:
  virtual ~InvariantCheck() = default;
  // Adds what is broken after this frame to `out` (kind, object, detail).
  virtual void CheckInvariants(Scene& scene, std::vector<InvariantBreak>& out) = 0;
};

class InvariantChecker {
 public:
  void Add(std::unique_ptr<InvariantCheck> check) { checks_.push_back(std::move(check)); }
  // Runs the engine-wide checks, then the scene's own; keeps the first break.
  // Returns false when something is broken.
  bool Run(Scene& scene, long frame, double gameSeconds);
  const std::optional<InvariantBreak>& broken() const { return broken_; }

 private:
  std::vector<std::unique_ptr<InvariantCheck>> checks_;
  std::vector<InvariantBreak> found_;
  std::optional<InvariantBreak> broken_;
};

}  // namespace engine
