#pragma once
// Reading the hand-written animation files (skeletons, clips, controllers):
// strict objects whose unknown keys are errors, numbers checked for range,
// every problem reported at its JSON position.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/assets/file_numbers.h"
#include "platform/assets/load_context.h"
#include "platform/core/math.h"

namespace engine::animjson {

struct Range {
  float lo = static_cast<float>(-kMaxFileNumber), hi = static_cast<float>(kMaxFileNumber);
  bool loOpen = false;         // lo itself not allowed
  bool hiOpen = false;         // hi itself not allowed
  const char* text = nullptr;  // how to say it, e.g. "greater than 0"
};

inline const Range kPositive{0.0f, static_cast<float>(kMaxFileNumber), true, false, "greater than 0"};
inline const Range kNonNegative{0.0f, static_cast<float>(kMaxFileNumber), false, false, "0 or more"};
inline const Range kUnit{0.0f, 1.0f, false, false, "between 0 and 1"};
inline const Range kUnitOpen{0.0f, 1.0f, false, true, "at least 0 and below 1"};

// False (with the error) when `obj` is not an object; unknown keys are reported.
bool CheckKeys(const Json& obj, std::initializer_list<const char*> allowed, const char* what, LoadContext& ctx);

// Read obj[key] when present; false on error (reported at the key).
bool ReadNumber(const Json& obj, const char* key, float& out, LoadContext& ctx, const Range& r = {});
bool ReadBool(const Json& obj, const char* key, bool& out, LoadContext& ctx);
bool ReadString(const Json& obj, const char* key, std::string& out, LoadContext& ctx);

// A finite number, or an array of `n` finite numbers.
bool ReadFinite(const Json& v, float& out, LoadContext& ctx);
bool ReadFinite3(const Json& v, Vec3& out, LoadContext& ctx);
// Arrays of them.
bool ReadFiniteList(const Json& v, std::vector<float>& out, LoadContext& ctx);
bool ReadFinite3List(const Json& v, std::vector<Vec3>& out, LoadContext& ctx);

}  // namespace engine::animjson
