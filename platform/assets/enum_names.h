/*
 * Maps enumeration values to text and back through a constexpr table that the macro builds for one
 * enum. The lookups scan that table in order, so when a value or a name is listed twice the first
 * entry wins. The NamedEnum concept keeps them from compiling for an enum that has no table.
 */
#pragma once
// Names of enumeration values, for files and for text built from them.
//
//   ENGINE_ENUM_NAMES(Color, {Color::red, "red"}, {Color::green, "green"});
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

template <class E>
struct EnumNames;  // specialised by ENGINE_ENUM_NAMES: static constexpr entries[]

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::entries;
};

template <NamedEnum E>
std::string_view EnumName(E value) {
  for (const auto& [v, n] : EnumNames<E>::entries)
    if (v == value) return n;
  // Empty for a value outside the table; the enum reader in reflect.h relies on this to refuse
  // unlisted integers.
  return {};
}

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& [v, n] : EnumNames<E>::entries)
    if (n == name) return v;
  return std::nullopt;
}

template <NamedEnum E>
std::string EnumNameList() {
  std::string s;
  for (const auto& [v, n] : EnumNames<E>::entries) s += (s.empty() ? "" : ", ") + std::string(n);
  return s;
}

}  // namespace engine

#define ENGINE_ENUM_NAMES(E, ...)                                              \
  template <>                                                                  \
  struct engine::EnumNames<E> {                                                \
    static constexpr std::pair<E, std::string_view> entries[] = {__VA_ARGS__}; \
    static constexpr const char* typeName = #E;                                \
  }
