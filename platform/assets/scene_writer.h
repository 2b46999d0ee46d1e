#pragma once
// Writing a scene back to its file format: every object the file made (and
// the kept objects, which every scene that brings them has in its file),
// each with its transform, flags and the components the file made, their
// fields as they are now, through the same field reflection the loader reads
// them with. Templates are written out in full; objects and components made
// at run time are left out, and a reference to one of them is written as
// none. Loading the result builds the same scene again.
#include <string>
#include <vector>

#include "platform/assets/load_context.h"

namespace engine {

class Scene;

// The scene as a file's JSON; `notes` (when given) gets what could not be
// written (a component type the registry does not know, a field only read).
Json WriteScene(const Scene& scene, const Scene* kept, std::vector<std::string>* notes = nullptr);
// Writes it to `path` through a temporary file and a rename, so that a
// failed write leaves the old file; false with the reason.
bool SaveScene(const Scene& scene, const Scene* kept, const std::string& path, std::string* error,
               std::vector<std::string>* notes = nullptr);

}  // namespace engine
