#pragma once
// Builds scenes and template instances from their JSON files.
//
// Scene file: {"name": ..., "layers": [names], "objects": [object...],
//              "<facility>": {...}}  (a section per scene facility, e.g. "physics")
// Object:     {"name", "tag", "layer", "active", "position", "rotation" (euler
//              degrees), "scale", "components": [{"type": T, "enabled", fields...}],
//              "children": [object...]}
// Instance:   {"template": "templates/X.json", "name", "position", ...,
//              "set": {"Type" or "Child/Path:Type": {fields...}},
//              "components": [extra...], "children": [extra...]}
#include <string>

#include "platform/assets/load_context.h"
#include "platform/core/math.h"

namespace engine {

class Scene;
class AssetDatabase;
class GameObject;

// Fills `scene` from a scene file; throws LoadError naming every problem, in
// which case the scene must be dropped (nothing in it has woken).
void BuildScene(Scene& scene, AssetDatabase& assets, const std::string& file);
// The same from the file's parsed JSON; `file` names it in messages.
void BuildScene(Scene& scene, AssetDatabase& assets, const Json& j, const std::string& file);

// Builds the template into a throw-away scene and reports its problems to
// `ctx` (references outside the template resolve in ctx's scene). Fields that
// name a template use it, so that a broken one stops the load, not the game.
void CheckTemplate(AssetDatabase& assets, const std::string& templatePath, LoadContext& ctx);

// Builds a template instance into a running scene and wakes it; throws
// LoadError (and leaves nothing behind) when the template is broken.
GameObject* InstantiateTemplate(Scene& scene, AssetDatabase& assets, const std::string& templatePath,
                                GameObject* parent, const Vec3* position = nullptr, const Quat* rotation = nullptr);

}  // namespace engine
