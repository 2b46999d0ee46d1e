#pragma once
// Reading a state's "motion" (a clip, or a blend tree) from a controller file.
#include "platform/animation/animator_controller.h"

namespace engine {

// Reads `j` into `out`; clips may come from files (loaded through the
// context's asset folder) or be written in place. A clip posing another
// skeleton than `skeleton` is an error; the first posing clip sets it when
// it is null.
void ReadMotion(const AnimatorController& c, const Json& j, std::shared_ptr<Skeleton>& skeleton, Motion& out,
                LoadContext& ctx);

}  // namespace engine
