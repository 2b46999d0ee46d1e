#pragma once
// Checks that the skill assets and records make of their file values, so that
// a broken file is refused with a clear message instead of running with
// non-finite rates.
#include <string>

#include "platform/assets/load_context.h"

namespace football::skill_checks {

// A short form of a number for messages ("2.5", not "2.500000").
std::string Num(double value);

// Reports `field` (at the current position) unless `value` is greater than 0.
bool RequirePositive(float value, const char* field, engine::LoadContext& ctx);

// Reads a number that the editor keeps within [lo, hi]; others are refused.
void ReadInRange(float& out, const engine::Json& j, engine::LoadContext& ctx, float lo, float hi);
void ReadInRange(int& out, const engine::Json& j, engine::LoadContext& ctx, int lo, int hi);

}  // namespace football::skill_checks
