#pragma once
// Changing a component's field while the game runs (the inspector): the new
// value, written as a scene file writes it, goes through the field's own
// reader, so it is checked as a file would be and references resolve by name
// in the component's scene. A refused value leaves the field as it was.
#include <string>

#include "platform/assets/load_context.h"

namespace engine {

class AssetDatabase;
class Component;
struct FieldInfo;

// False, with the reader's reasons, when the value is refused.
bool EditField(AssetDatabase& assets, Component& component, const FieldInfo& field, const Json& value,
               std::string* error);

}  // namespace engine
