#pragma once
// The last value of an enumeration stored as one byte, read by the compiler
// from the enumeration's own declaration. A reader of stored bytes refuses a
// byte beyond it as damage; since nothing else lists the values, appending
// one to the enumeration makes files that hold it readable at once, instead
// of reading them as damaged until a second list is brought in step.
//
// The compiler spells the value of a template argument in the name of the
// function it instantiates: a named value by its name, any other byte as a
// cast, "(quib::TAlignment)3" (GCC and Clang alike). The enumerations this
// serves are numbered from 0 without gaps, which is checked with the rest.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quib {
namespace enum_detail {

// True when V is a value the enumeration names.
template <auto V>
constexpr bool IsNamedValue() {
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  constexpr std::size_t value = signature.find("V = ");
  static_assert(value != std::string_view::npos, "the compiler spells template arguments as GCC and Clang do");
  return signature[value + 4] != '(';
}

struct TNamedValues {
  int Count = 0;
  int Highest = -1;
};

template <class E, std::size_t... Byte>
constexpr TNamedValues NamedValues(std::index_sequence<Byte...>) {
  TNamedValues named;
  ((IsNamedValue<static_cast<E>(Byte)>() ? (++named.Count, named.Highest = static_cast<int>(Byte)) : 0), ...);
  return named;
}

}  // namespace enum_detail

// The highest value of E, an enumeration stored as one byte whose values
// run from 0 without gaps.
template <class E>
constexpr E LastValue() {
  static_assert(std::is_enum_v<E> && std::is_same_v<std::underlying_type_t<E>, std::uint8_t>,
                "a stored enumeration is one byte");
  constexpr enum_detail::TNamedValues named = enum_detail::NamedValues<E>(std::make_index_sequence<256>{});
  static_assert(named.Count > 0 && named.Count == named.Highest + 1,
                "a stored enumeration numbers its values from 0 without gaps");
  return static_cast<E>(named.Highest);
}

}  // namespace quib
