#pragma once
// Numbers read from data files, checked before anything uses them.
//
// Every float and double is finite and, unless its reader asks for another
// range, lies within +-kMaxFileNumber: the pitch is about a hundred metres, a
// value past this bound is a typo, and 1e38 in a collider turns every body's
// pose into NaN. Integers must fit their type: none is silently truncated.
#include <cstdint>
#include <limits>
#include <string>

#include "platform/assets/load_context.h"

namespace engine {

inline constexpr double kMaxFileNumber = 1e6;

struct NumberRange {
  double lo = -kMaxFileNumber;
  double hi = kMaxFileNumber;
};

// Reads a number within `range`; on a problem records it and leaves `out`.
bool ReadNumber(double& out, const Json& j, LoadContext& ctx, const NumberRange& range = {});

// The value of `j` when it is a whole number that fits I; false (and `out`
// untouched) otherwise.
template <class I>
bool FitsInteger(const Json& j, I& out) {
  using Limits = std::numeric_limits<I>;
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(Limits::max())) return false;
  } else if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(Limits::min()) || v > static_cast<std::int64_t>(Limits::max())) return false;
  } else {
    return false;
  }
  out = j.get<I>();
  return true;
}
inline bool IntegerValue(const Json& j, int& out) { return FitsInteger(j, out); }

// How a bound is written in messages: whole numbers in full, others short.
std::string NumberText(double v);

}  // namespace engine
