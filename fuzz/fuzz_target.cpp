/*
 * Keeps the targets in a list built on first use, so registrations during static initialisation
 * can add to it in whatever order their sources run.
 */
#include "fuzz/fuzz_target.h"

namespace fuzz {

std::vector<Target>& Targets() {
  static std::vector<Target> targets;
  return targets;
}

const Target* FindTarget(const std::string& name) {
  for (const Target& t : Targets())
    if (t.name == name) return &t;
  return nullptr;
}

Registration::Registration(const char* name, TargetFn run) { Targets().push_back({name, run}); }

}  // namespace fuzz
