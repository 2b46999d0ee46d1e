#include "platform/assets/field_edit.h"

#include "platform/assets/reflect.h"
#include "platform/core/scene.h"

namespace engine {

bool EditField(AssetDatabase& assets, Component& c, const FieldInfo& f, const Json& value, std::string* error) {
  Scene* scene = c.gameObject() ? c.gameObject()->scene() : nullptr;
  const Json before = f.write ? f.write(&c, WriteContext{}) : Json();
  LoadContext ctx("edit of " + f.name, &assets, scene);
  f.read(&c, value, ctx);
  ctx.RunDeferred();
  if (ctx.ok()) {
    c.OnValidate();
    return true;
  }
  if (error) {
    // The reader's words without the file and position a load would name.
    const std::string prefix = ctx.file() + ": at ";
    error->clear();
    for (std::string e : ctx.errors()) {
      if (e.rfind(prefix, 0) == 0) {
        const auto colon = e.find(": ", prefix.size());
        if (colon != std::string::npos) e = e.substr(colon + 2);
      }
      *error += (error->empty() ? "" : "\n") + e;
    }
  }
  // Put the old value back: a reader may have taken part of the new one.
  if (f.write) {
    LoadContext undo("undo of " + f.name, &assets, scene);
    f.read(&c, before, undo);
    undo.RunDeferred();
  }
  return false;
}

}  // namespace engine
