#pragma once
// What the user of an encrypted PDF file may do without the owner password:
// the permissions and the set of them, stored as one byte (bit n is
// permission n), as the encryption settings pass it on.

#include <cstdint>
#include <initializer_list>

namespace quib {

enum class TUserPermission : std::uint8_t {
  pmPrint,
  pmFillFields,
  pmExtract,
  pmExtractForAccessibility,
  pmComment,
  pmModify,
  pmAssemble,
};

class TUserPermissions {
 public:
  constexpr TUserPermissions() = default;
  constexpr TUserPermissions(std::initializer_list<TUserPermission> permissions) {
    for (const auto permission : permissions) Include(permission);
  }
  // The seven permissions.
  static constexpr TUserPermissions All() { return FromByte(AllBits); }
  static constexpr TUserPermissions FromByte(std::uint8_t bits) {
    TUserPermissions result;
    result.FBits = static_cast<std::uint8_t>(bits & AllBits);
    return result;
  }

  constexpr std::uint8_t ToByte() const { return FBits; }
  constexpr bool Contains(TUserPermission permission) const { return (FBits & Bit(permission)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr void Include(TUserPermission permission) { FBits |= Bit(permission); }

  friend constexpr bool operator==(TUserPermissions, TUserPermissions) = default;

 private:
  static constexpr std::uint8_t AllBits = 0x7F;
  static constexpr std::uint8_t Bit(TUserPermission permission) {
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(permission));
  }
  std::uint8_t FBits = 0;
};

static_assert(TUserPermissions::All().ToByte() == 127);

}  // namespace quib
