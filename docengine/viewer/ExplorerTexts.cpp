// The explorer's worked-out texts: sizes, result counts, page labels and
// the encryption and signature memos.
#include "docengine/viewer/ExplorerTexts.h"

#include <array>
#include <cstdio>

#include "docengine/devices/ViewerTranslations.h"
#include "platform/system/Locale.h"
#include "platform/text/Utf8.h"

namespace quib {
namespace {

// Builds display texts from plain values, without touching a widget or keeping state. The two
// memos are lists of lines: the encryption memo branches on the algorithm and shares one
// permission writer between password and recipients, while the signature memo sends its lines
// through small lambdas that drop empty ones and indent the details. Size and search texts take
// their words from the translations passed in; most memo wording is fixed English.
constexpr std::u16string_view Indent = u"     ";

// The permissions' texts in TUserPermission order.
constexpr std::array<std::u16string_view, 7> PermissionTexts = {
    u"Print", u"Fill fields", u"Extract text and images", u"Extract for accessibility",
    u"Comment", u"Modify", u"Assemble"};

std::u16string AlgorithmText(TEncryptionAlgorithm aAlgorithm) {
  switch (aAlgorithm) {
    case TEncryptionAlgorithm::enNone: return {};
    case TEncryptionAlgorithm::enRC40: return u"RC4 encryption with 40-bit key";
    case TEncryptionAlgorithm::enRC128: return u"RC4 encryption with 128-bit key";
    case TEncryptionAlgorithm::enAES128: return u"AES encryption with 128-bit key";
    case TEncryptionAlgorithm::enPublicKey: return u"Encryption by Public key";
  }
  // Reached only by a value outside the enumerators, since the switch has no default.
  return {};
}

// aPrefix goes before each line, so the same block can stand at the margin for a password or under
// a recipient's name.
void AddPermissionLines(std::vector<std::u16string>& aLines, TUserPermissions aPermissions,
                        std::u16string_view aPrefix) {
  // The full set is told in one line instead of a list of seven.
  if (aPermissions == TUserPermissions::All()) {
    aLines.push_back(std::u16string(aPrefix) + u"All User permissions");
    return;
  }
  aLines.push_back(std::u16string(aPrefix) + u"User permissions:");
  for (std::size_t i = 0; i < PermissionTexts.size(); ++i) {
    // The index is cast to the permission, so the texts must keep the enum's order, counted from
    // 0.
    if (!aPermissions.Contains(static_cast<TUserPermission>(i))) continue;
    aLines.push_back(std::u16string(aPrefix) + std::u16string(Indent) + u"- " + std::u16string(PermissionTexts[i]));
  }
}

// Widens char by char, which is right only for ASCII such as digits.
std::u16string Ascii(std::string_view aText) { return {aText.begin(), aText.end()}; }

}  // namespace

std::u16string AttachmentSizeText(std::uint64_t aBytes, const TParamLines& aTranslations) {
  const double kilobytes = static_cast<double>(aBytes) / 1024;
  char digits[64];
  // The test is on the unrounded value, so 999.6 still prints as "1000KB". From 1000 on, the
  // megabyte form starts: 1000 / 1024 gives "0.977".
  if (kilobytes < 1000) {
    std::snprintf(digits, sizeof digits, "%.0f", kilobytes);
    return Ascii(digits) + Translate(aTranslations, u"KB");
  }
  std::snprintf(digits, sizeof digits, "%.3f", kilobytes / 1024);
  std::string_view text = digits;
  // "#.##0" writes no digit before the separator below one megabyte.
  if (text.starts_with("0.")) text.remove_prefix(1);
  // Splits at the point to put the locale's separator in its place. For ".977" the point is at 0
  // and the part before it is empty.
  const std::size_t point = text.find('.');
  const std::u16string separator = platform::Utf8ToUtf16(platform::CurrentLocale().DecimalSeparator);
  return Ascii(text.substr(0, point)) + separator + Ascii(text.substr(point + 1)) + Translate(aTranslations, u"MB");
}

std::u16string SearchResultText(int aMatchCount, const TParamLines& aTranslations) {
  // Zero and negative counts share this text, which gets no colon.
  if (aMatchCount <= 0) return Translate(aTranslations, u"NotFound");
  if (aMatchCount == 1) return u"1 " + Translate(aTranslations, u"OccurrenceFound") + u":";
  return Ascii(std::to_string(aMatchCount)) + u" " + Translate(aTranslations, u"OccurrencesFound") + u":";
}

std::u16string ThumbnailLabel(std::int32_t aPageNumber) {
  return u"  " + Ascii(std::to_string(aPageNumber)) + u"  ";
}

std::vector<std::u16string> EncryptionLines(TEncryptionAlgorithm aAlgorithm, TUserPermissions aPasswordPermissions,
                                            std::span<const TEncryptionRecipient> aRecipients) {
  // For enNone the first line is empty but still there, so the layout below does not shift.
  std::vector<std::u16string> lines{AlgorithmText(aAlgorithm)};
  // Public-key encryption reads only the recipients and leaves aPasswordPermissions unused; the
  // other algorithms do the reverse.
  if (aAlgorithm == TEncryptionAlgorithm::enPublicKey) {
    for (std::size_t i = 0; i < aRecipients.size(); ++i) {
      // An empty line sets each recipient apart from what stands above it.
      lines.emplace_back();
      lines.push_back(u"Recipient #" + Ascii(std::to_string(i + 1)) + u":");
      lines.push_back(std::u16string(Indent) + aRecipients[i].SubjectName);
      AddPermissionLines(lines, aRecipients[i].Permissions, Indent);
    }
  } else {
    lines.emplace_back();
    AddPermissionLines(lines, aPasswordPermissions, {});
  }
  return lines;
}

std::vector<std::u16string> SignatureLines(const TSignatureFacts& aFacts, const TParamLines& aTranslations) {
  std::vector<std::u16string> lines;
  const auto add = [&lines](std::u16string aLine) {
    // Because empty lines are dropped here, the spacers below are a single space.
    if (!aLine.empty()) lines.push_back(std::move(aLine));
  };
  // The indent makes the line non-empty, so add keeps it even when the detail is empty: "Reason: "
  // appears without a reason.
  const auto addIndented = [&add](std::u16string_view aLine) { add(std::u16string(Indent) + std::u16string(aLine)); };
  const auto addParams = [&](std::initializer_list<std::u16string_view> aNames) {
    for (const std::u16string_view name : aNames) {
      // Calling an empty std::function would throw, so without a lookup each parameter counts as
      // having no value. The headings still appear.
      const std::u16string value = aFacts.CertificateParam ? aFacts.CertificateParam(name) : std::u16string();
      if (value.empty()) continue;
      std::u16string label(name);
      // Only the copy for display changes, after the lookup used the real name: "Issuer_Name" is
      // shown as "Issuer Name".
      if (const std::size_t underscore = label.find(u'_'); underscore != std::u16string::npos) label[underscore] = u' ';
      addIndented(label + u": " + value);
    }
  };

  add(Translate(aTranslations, u"SignatureInfo"));
  add(u" ");
  add(u"Signature");
  addIndented(aFacts.Visible ? u"Visible" : u"Invisible");
  addIndented(u"Reason: " + aFacts.Reason);
  addIndented(u"ContactInfo: " + aFacts.ContactInfo);
  addParams({u"LocalTime", u"UTCTime"});
  add(u" ");
  add(u"Certificate");
  addParams({u"SelfSigned", u"SerialNumber", u"Store", u"Algorithm", u"ValidFrom", u"ValidTo", u"Version"});
  add(u" ");
  add(u"Certificate Issuer:");
  addParams({u"Issuer_Name", u"Issuer_Email", u"Issuer_Org", u"Issuer_Div", u"Issuer_City", u"Issuer_State",
             u"Issuer_Country"});
  add(u" ");
  add(u"Certificate Subject:");
  addParams({u"Subject_Name", u"Subject_Email", u"Subject_Org", u"Subject_Div", u"Subject_City", u"Subject_State",
             u"Subject_Country"});
  // The flag alone decides on this section; an empty TsaServer leaves a line of just the indent.
  if (aFacts.TimeStamped) {
    add(u" ");
    add(u"Time stamp");
    addIndented(aFacts.TsaServer);
  }
  return lines;
}

}  // namespace quib
