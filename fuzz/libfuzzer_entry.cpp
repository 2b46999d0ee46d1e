// The libFuzzer entry of one target, named when it is built (FUZZ_TARGET_NAME).
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Prepare();
  if (!fuzz::FindTarget(FUZZ_TARGET_NAME)) {
    std::fprintf(stderr, "fuzz: no target \"%s\" in this build\n", FUZZ_TARGET_NAME);
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Target* target = fuzz::FindTarget(FUZZ_TARGET_NAME);
  target->run(data, size);
  return 0;
}
