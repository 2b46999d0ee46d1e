#pragma once
// A fingerprint of where every body of a scene stands: FNV-1a over each rigid
// body's object path and the bits of its position and rotation, in scene
// order. Two runs whose hashes agree moved every body alike, to the last bit.
#include <cstdint>
#include <string>

namespace engine {

class Scene;

std::uint64_t BodyPoseHash(const Scene& scene);
// 16 hexadecimal digits.
std::string HashText(std::uint64_t hash);

}  // namespace engine
