/*
 * Turns live scenes back into the JSON that BuildScene reads, and saves it. Writer walks down from
 * the root objects and writes only objects and components marked as coming from a scene file, so
 * run-time additions are left out; template instances come out as plain objects. SaveScene writes
 * the text beside the target and then renames it over, so a failed write leaves the old file in
 * place.
 */
#include "platform/assets/scene_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/assets/reflect.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"

namespace engine {
namespace {

class Writer {
 public:
  explicit Writer(std::vector<std::string>* notes) : notes_(notes) {
    // True only if the object and all its parents carry the mark, the same condition under which
    // Object reaches it: a marked child below an unmarked parent is not written.
    ctx_.written = [](const GameObject& g) {
      for (const GameObject* o = &g; o; o = o->parent())
        if (!o->fromSceneFile()) return false;
      return true;
    };
  }

  Json Object(const GameObject& g) {
    Json o = Json::object();
    o["name"] = g.name();
    if (g.tag() != "Untagged") o["tag"] = g.tag();
    if (g.layer() != 0) o["layer"] = Layers::LayerToName(g.layer());
    if (!g.activeSelf()) o["active"] = false;
    const Transform& t = g.transform();
    o["position"] = WriteValue(t.localPosition(), ctx_);
    o["rotation"] = WriteValue(t.localRotation(), ctx_);
    if (t.localScale() != Vec3(1.0f)) o["scale"] = WriteValue(t.localScale(), ctx_);
    Json components = Json::array();
    for (const auto& c : g.components()) {
      if (!c->alive() || c->destroyPending() || !c->fromSceneFile()) continue;
      const Component& component = *c;
      const ComponentType* type = TypeRegistry::Get().ComponentOf(typeid(component));
      if (!type) {
        Note(g.path() + ": a component of a type the registry does not know");
        continue;
      }
      Json entry = type->WriteFields(c.get(), ctx_);
      for (const auto& f : type->fields)
        if (!f.write) Note(g.path() + ": " + type->name + "." + f.name + " is read from files but not written");
      // Set after WriteFields, so the type name wins over a field of the same key.
      entry["type"] = type->name;
      if (!c->enabled()) entry["enabled"] = false;
      components.push_back(std::move(entry));
    }
    if (!components.empty()) o["components"] = std::move(components);
    Json children = Json::array();
    for (const Transform* child : t.children())
      if (child->gameObject()->fromSceneFile()) children.push_back(Object(*child->gameObject()));
    if (!children.empty()) o["children"] = std::move(children);
    return o;
  }

 private:
  void Note(const std::string& n) {
    if (!notes_) return;
    for (const auto& seen : *notes_)
      if (seen == n) return;
    notes_->push_back(n);
  }
  std::vector<std::string>* notes_;
  WriteContext ctx_;
};

}  // namespace

Json WriteScene(const Scene& scene, const Scene* kept, std::vector<std::string>* notes) {
  Json j = Json::object();
  j["name"] = scene.name();
  if (!scene.fileSections().empty()) {
    // With exceptions off, bad text yields a value that is not an object, and the sections are
    // skipped.
    Json sections = Json::parse(scene.fileSections(), nullptr, false);
    if (sections.is_object())
      for (auto it = sections.begin(); it != sections.end(); ++it) j[it.key()] = it.value();
  }
  Writer w(notes);
  Json objects = Json::array();
  // Kept objects first: they woke before this scene's in the run that made them.
  for (const Scene* s : {kept, &scene})
    if (s)
      for (const GameObject* root : s->roots())
        if (root->fromSceneFile()) objects.push_back(w.Object(*root));
  j["objects"] = std::move(objects);
  return j;
}

bool SaveScene(const Scene& scene, const Scene* kept, const std::string& path, std::string* error,
               std::vector<std::string>* notes) {
  const std::string text = WriteScene(scene, kept, notes).dump(2) + "\n";
  // In the target's directory, so that rename can replace the file in one step; the process id
  // keeps two saving processes apart.
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose must run even after a short write, and its result counts because buffered data may be
  // written only then.
  if (f) ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    // The message is built before remove, which can change errno.
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno ? errno : EIO);
    std::remove(temp.c_str());
  }
  return ok;
}

}  // namespace engine
