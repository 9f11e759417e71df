#pragma once
// The stamps a page can carry and the word each one shows. The ordinals are
// stored as one byte in recorded documents, so values are only ever
// appended.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quib {

enum class TRubberStampType : std::uint8_t {
  rsApproved,
  rsAsIs,
  rsConfidential,
  rsDepartemental,
  rsDraft,
  rsExperimental,
  rsExpired,
  rsFinal,
  rsForComment,
  rsForPublicRelease,
  rsNotApproved,
  rsNotForPublicRelease,
  rsSold,
  rsTopSecret,
};

// The word of each stamp, in TRubberStampType order.
inline constexpr std::array<std::u16string_view, 14> RubberStampCaptions = {
    u"APPROVED",    u"AS IS",       u"CONFIDENTIAL",       u"DEPARTEMENTAL", u"DRAFT",
    u"EXPERIMENTAL", u"EXPIRED",    u"FINAL",              u"FOR COMMENT",   u"FOR PUBLIC RELEASE",
    u"NOT APPROVED", u"NOT FOR PUBLIC RELEASE", u"SOLD",   u"TOP SECRET",
};
static_assert(RubberStampCaptions.size() == static_cast<std::size_t>(TRubberStampType::rsTopSecret) + 1,
              "one word per stamp");

constexpr std::u16string_view RubberStampCaption(TRubberStampType aType) {
  return RubberStampCaptions[static_cast<std::size_t>(aType)];
}

}  // namespace quib
