#pragma once
// The footballer's body: one skinned mesh shared by every player, made from
// the skeleton's rest pose. Its parts sit in palette slots, so that each
// player's palette dresses it: kit colours, skin, hair, boots, the number
// on the back (the digits' cells of the numbers picture picked by texture
// shifts), and which hair style shows (the others' slots hidden).
#include <memory>

#include "platform/animation/skeleton.h"
#include "platform/render/mesh.h"

namespace football {

namespace figure_slot {
enum : std::uint8_t {
  kShirt = 0,
  kShorts = 1,
  kSocks = 2,
  kSkin = 3,
  kHairShort = 4,
  kBoots = 5,
  kNumberTens = 6,
  kNumberUnits = 7,
  kNumberSingle = 8,
  kTrim = 9,  // collar and cuffs
  kHairCrop = 10,
  kHairCurly = 11,
  kSoles = 13,
  kEyes = 14,
};
}

// The numbers picture: ten digits side by side, then a cell of plain white
// that everything else on the body samples.
constexpr int kNumberCells = 11;

// The mesh for this skeleton (made on first use, kept while any player
// draws it).
std::shared_ptr<const engine::Mesh> FootballerMesh(const engine::Skeleton& skeleton);

}  // namespace football
