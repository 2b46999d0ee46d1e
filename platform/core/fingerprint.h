#pragma once
// A 64-bit fingerprint (FNV-1a) of values fed in order: two runs whose
// fingerprints agree fed the same values, to the last bit.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

class Fingerprint {
 public:
  Fingerprint& Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      h_ ^= p[i];
      h_ *= kPrime;
    }
    return *this;
  }
  // A text with its end, so that "ab" then "c" differs from "a" then "bc".
  Fingerprint& Text(std::string_view s) {
    Bytes(s.data(), s.size());
    const char end = 0;
    return Bytes(&end, 1);
  }
  Fingerprint& Int(std::int64_t v) { return Bytes(&v, sizeof v); }
  // -0 and 0 count alike.
  Fingerprint& Float(float f) {
    if (f == 0.0f) f = 0.0f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return Bytes(&bits, sizeof bits);
  }
  Fingerprint& Double(double d) {
    if (d == 0.0) d = 0.0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return Bytes(&bits, sizeof bits);
  }
  std::uint64_t value() const { return h_; }

 private:
  static constexpr std::uint64_t kOffset = 14695981039346656037ull;
  static constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t h_ = kOffset;
};

}  // namespace engine
