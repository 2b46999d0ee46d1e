#pragma once
// A fuzz target takes any bytes as one of the game's data files and must
// neither crash, hang nor trip a sanitizer: a broken file is a LoadError
// (caught by the target), anything else that escapes is a finding. Each
// target registers itself from its own source; a libFuzzer build runs one,
// and the test suite replays the inputs kept from earlier findings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using TargetFn = void (*)(const std::uint8_t* data, std::size_t size);

struct Target {
  std::string name;
  TargetFn run = nullptr;
};

// Every registered target, in registration order.
std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);

struct Registration {
  Registration(const char* name, TargetFn run);
};

}  // namespace fuzz

#define FOOTBALL_FUZZ_TARGET(name)                                                      \
  static void FuzzTarget_##name(const std::uint8_t* data, std::size_t size);            \
  static const ::fuzz::Registration fuzzRegistration_##name(#name, &FuzzTarget_##name); \
  static void FuzzTarget_##name(const std::uint8_t* data, std::size_t size)
