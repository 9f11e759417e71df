/*
 * Signs a PDF in two phases around the writing of the file. PrepareSignature adds a signature
 * dictionary with placeholders of fixed width and links it to a field, and the field to the form.
 * Once WritePdfFile has fixed all offsets, SignWrittenFile overwrites the placeholders in place,
 * without changing the file's size: first the byte ranges, which are themselves signed, then the
 * digits of the signature. Both phases need the same recipe, since its time stamp setting decides
 * how much room there is.
 */
#include "companions/PdfSigning.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>

#include "companions/OpenSslHandles.h"

namespace quib::companions::pdf {
namespace {

// Bytes the signature may take; written as twice as many hexadecimal
// digits. A time stamp adds its token, with the server's certificates.
constexpr std::size_t SignatureRoom = 8192;
// Added to SignatureRoom when a time stamp is asked for: 8192 + 16384 = 24576 bytes, or 49152
// digits in the file.
constexpr std::size_t TimeStampRoom = 16384;
// Where the byte ranges go once the file's size is known: room for three
// offsets of ten digits.
constexpr std::string_view ZeroOffset = "0000000000";
// Must match, character for character, what AppendValue writes for the array built in
// PrepareSignature, because SignWrittenFile searches for this text.
constexpr std::string_view ByteRangeRoom = "[0 0000000000 0000000000 0000000000]";
// Shown nowhere, but printed and never changed by the reader.
constexpr std::int64_t InvisibleLockedWidget = 4 | 128;
// Ends the descent in a page tree whose kids lead back to themselves.
constexpr int MaxPageTreeDepth = 32;
// Two flags of the form together: 1 says that signatures exist, 2 that the file is only to be
// appended to.
constexpr int AppendOnlySignatures = 3;


// Gives nullptr both for a missing object and for one that is not a dictionary. The pointer
// outlasts the adding of other objects, as a std::map does not move its elements.
PdfDictionary* DictionaryObject(PdfFile& aFile, std::int32_t aNumber) {
  const auto object = aFile.Objects.find(aNumber);
  return object != aFile.Objects.end() ? object->second.Value.As<PdfDictionary>() : nullptr;
}

// The number of the first page, down the first kids of the page tree.
std::optional<std::int32_t> FirstPage(PdfFile& aFile, const PdfDictionary& aCatalog) {
  const PdfValue* node = aCatalog.Find("Pages");
  for (int depth = 0; node != nullptr && depth < MaxPageTreeDepth; ++depth) {
    const auto* reference = node->As<PdfReference>();
    const PdfDictionary* dictionary = reference != nullptr ? DictionaryObject(aFile, reference->Number) : nullptr;
    if (dictionary == nullptr) return std::nullopt;
    const PdfValue* type = dictionary->Find("Type");
    // A node that does not call itself "Pages" is taken for the page, even when it has no type at
    // all.
    if (type == nullptr || !type->IsName("Pages")) return reference->Number;
    const PdfValue* kids = dictionary->Find("Kids");
    const PdfValue* array = kids != nullptr ? aFile.Resolve(*kids) : nullptr;
    const auto* items = array != nullptr ? array->As<PdfArray>() : nullptr;
    if (items == nullptr || items->Items.empty()) return std::nullopt;
    node = &items->Items.front();
  }
  return std::nullopt;
}

// Adds the reference to the array the dictionary holds under aKey (direct
// or in an object of its own), making the array when there is none.
bool AddToArray(PdfFile& aFile, PdfDictionary& aDictionary, std::string_view aKey, std::int32_t aNumber) {
  PdfValue* value = aDictionary.Find(aKey);
  if (value == nullptr) {
    aDictionary.Set(aKey, PdfValue{PdfArray{{MakeReference(aNumber)}}});
    return true;
  }
  PdfValue* resolved = aFile.Resolve(*value);
  auto* array = resolved != nullptr ? resolved->As<PdfArray>() : nullptr;
  if (array == nullptr) return false;
  // A reference that is listed already counts as added, so a field the form knows is not entered
  // twice.
  for (const PdfValue& item : array->Items) {
    const auto* reference = item.As<PdfReference>();
    if (reference != nullptr && reference->Number == aNumber) return true;
  }
  array->Items.push_back(MakeReference(aNumber));
  return true;
}

// The document's own signature field that is not signed yet.
std::optional<std::int32_t> EmptySignatureField(const PdfFile& aFile) {
  // Goes by object number, so the lowest unsigned field wins. The signature dictionary that
  // PrepareSignature has just stored has no "FT" and is never picked.
  for (const auto& [number, object] : aFile.Objects) {
    const auto* dictionary = object.Value.As<PdfDictionary>();
    if (dictionary == nullptr || dictionary->Find("V") != nullptr) continue;
    const PdfValue* type = dictionary->Find("FT");
    if (type != nullptr && type->IsName("Sig")) return number;
  }
  return std::nullopt;
}

// A text of object aObjNo: encrypted under the library's own encryption.
std::optional<PdfValue> Text(const FileEncryption* aEncryption, std::int32_t aObjNo, std::string aText) {
  if (aEncryption == nullptr) return MakeString(std::move(aText));
  // The object number goes into the encryption, so it must be the one the text's object is stored
  // under. The result can hold any byte and is therefore written in hexadecimal.
  std::optional<std::string> encrypted = aEncryption->Encrypt(aObjNo, aText);
  if (!encrypted) return std::nullopt;
  return MakeString(std::move(*encrypted), true);
}

// Used both to lay out the room and to find its end again, so the two cannot drift apart.
std::size_t RoomFor(const SignatureRecipe& aRecipe) {
  return SignatureRoom + (aRecipe.TimeStamp ? TimeStampRoom : 0);
}

std::string HexDigits(std::string_view aBytes) {
  static constexpr std::string_view Digits = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * aBytes.size());
  for (const char c : aBytes) {
    text += Digits[static_cast<unsigned char>(c) >> 4];
    text += Digits[static_cast<unsigned char>(c) & 0x0F];
  }
  return text;
}

// The detached CMS signature of the data, its signing time the recipe's.
std::optional<std::string> DetachedSignature(std::string_view aData, const SignatureRecipe& aRecipe) {
  const BioHandle data(BIO_new_mem_buf(aData.data(), static_cast<int>(aData.size())));
  // Detached keeps the data out of the signature, binary keeps line ends as they are, and partial
  // puts off the signing until CMS_final, so that the signing time can still be added.
  constexpr unsigned Flags = CMS_DETACHED | CMS_BINARY | CMS_NOSMIMECAP | CMS_PARTIAL;
  const CmsHandle cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, Flags));
  if (data == nullptr || cms == nullptr) return std::nullopt;
  // The signer belongs to cms and must not be freed here. OpenSSL takes its own references to the
  // certificate and the key, so the recipe's owner keeps its own.
  CMS_SignerInfo* signer = CMS_add1_signer(cms.get(), const_cast<X509*>(aRecipe.Certificate),
                                           const_cast<EVP_PKEY*>(aRecipe.PrivateKey), EVP_sha256(), Flags);
  // The signing time is a signed attribute and has to be in place before CMS_final; left out,
  // OpenSSL would put in the current time.
  const Asn1TimeHandle time(ASN1_TIME_set(nullptr, aRecipe.SigningTime));
  if (signer == nullptr || time == nullptr ||
      CMS_signed_add1_attr_by_NID(signer, NID_pkcs9_signingTime, time->type, time.get(), -1) != 1 ||
      CMS_final(cms.get(), data.get(), nullptr, Flags & ~CMS_PARTIAL) != 1) {
    return std::nullopt;
  }
  if (aRecipe.TimeStamp) {
    // The token time-stamps the signature value, and goes beside it among
    // the signer's unsigned attributes.
    const ASN1_OCTET_STRING* value = CMS_SignerInfo_get0_signature(signer);
    // Can only follow CMS_final, which makes the value. Unsigned attributes are not covered by the
    // signature, so adding the token leaves it valid.
    if (value == nullptr) return std::nullopt;
    const std::string_view signatureValue(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
                                   static_cast<std::size_t>(ASN1_STRING_length(value)));
    const std::optional<std::string> token = RequestTimeStampToken(signatureValue, *aRecipe.TimeStamp);
    if (!token || CMS_unsigned_add1_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, V_ASN1_SEQUENCE,
                                                token->data(), static_cast<int>(token->size())) != 1) {
      return std::nullopt;
    }
  }
  return CmsDer(cms.get());
}

}  // namespace

// Changes the file step by step and does not undo its changes on failure; ProcessPdfFile then
// drops the whole file. New numbers follow the highest one: after object 12 the signature is 13, a
// new field 14 and a new form 15.
std::optional<std::int32_t> PrepareSignature(PdfFile& aFile, const SignatureRecipe& aRecipe,
                                             const FileEncryption* aEncryption) {
  // Plain texts are right only in a file without encryption; in one encrypted with an unknown key,
  // a reader would try to decrypt them.
  const bool texts = aEncryption != nullptr || aFile.Trailer.Find("Encrypt") == nullptr;
  const PdfValue* root = aFile.Trailer.Find("Root");
  const auto* rootReference = root != nullptr ? root->As<PdfReference>() : nullptr;
  if (rootReference == nullptr || DictionaryObject(aFile, rootReference->Number) == nullptr) return std::nullopt;
  const std::int32_t catalogNo = rootReference->Number;
  std::int32_t next = aFile.HighestNumber() + 1;

  const std::int32_t signatureNo = next++;
  PdfDictionary signature;
  signature.Set("Type", MakeName("Sig"));
  signature.Set("Filter", MakeName("Adobe.PPKLite"));
  signature.Set("SubFilter", MakeName("adbe.pkcs7.detached"));
  PdfArray byteRange{{PdfValue{PdfNumber{"0"}}}};
  // The zeros are kept as text, since a PdfNumber is written out verbatim; MakeInteger(0) would
  // leave room for one digit only.
  for (int i = 0; i < 3; ++i) byteRange.Items.push_back(PdfValue{PdfNumber{std::string(ZeroOffset)}});
  signature.Set("ByteRange", PdfValue{std::move(byteRange)});
  // Zero bytes in hexadecimal form give two digits each, which later hold the signature. They
  // bypass Text, as the signature must stand in the file unencrypted.
  signature.Set("Contents", MakeString(std::string(RoomFor(aRecipe), '\0'), true));
  // These come after the byte ranges and the contents, so the searches in SignWrittenFile meet the
  // real placeholders before any text.
  if (texts) {
    for (const auto& [key, text] : {std::pair<std::string_view, const std::string&>{"M", aRecipe.Date},
                                    {"Name", aRecipe.Name},
                                    {"Reason", aRecipe.Reason},
                                    {"ContactInfo", aRecipe.ContactInfo}}) {
      if (text.empty()) continue;
      std::optional<PdfValue> value = Text(aEncryption, signatureNo, text);
      if (!value) return std::nullopt;
      signature.Set(key, std::move(*value));
    }
  }
  aFile.Objects[signatureNo] = PdfObject{PdfValue{std::move(signature)}, std::nullopt};

  // A page is looked for only when the document has no unsigned field of its own.
  std::optional<std::int32_t> fieldNo = EmptySignatureField(aFile);
  if (!fieldNo) {
    const std::optional<std::int32_t> pageNo = FirstPage(aFile, *DictionaryObject(aFile, catalogNo));
    PdfDictionary* page = pageNo ? DictionaryObject(aFile, *pageNo) : nullptr;
    if (page == nullptr) return std::nullopt;
    fieldNo = next++;
    if (!AddToArray(aFile, *page, "Annots", *fieldNo)) return std::nullopt;
    PdfDictionary field;
    field.Set("Type", MakeName("Annot"));
    field.Set("Subtype", MakeName("Widget"));
    field.Set("FT", MakeName("Sig"));
    field.Set("Rect", PdfValue{PdfArray{{MakeInteger(0), MakeInteger(0), MakeInteger(0), MakeInteger(0)}}});
    field.Set("F", MakeInteger(InvisibleLockedWidget));
    field.Set("P", MakeReference(*pageNo));
    if (texts) {
      std::optional<PdfValue> name = Text(aEncryption, *fieldNo, "Signature1");
      if (!name) return std::nullopt;
      field.Set("T", std::move(*name));
    }
    aFile.Objects[*fieldNo] = PdfObject{PdfValue{std::move(field)}, std::nullopt};
  }
  DictionaryObject(aFile, *fieldNo)->Set("V", MakeReference(signatureNo));

  // The form lists the field; its flags say the file holds signatures and
  // is only to be appended to.
  PdfDictionary& catalog = *DictionaryObject(aFile, catalogNo);
  PdfValue* form = catalog.Find("AcroForm");
  if (form == nullptr) {
    const std::int32_t formNo = next++;
    catalog.Set("AcroForm", MakeReference(formNo));
    // The form becomes an object of its own; the pointer is taken anew because Set may have moved
    // the catalog's values.
    aFile.Objects[formNo] = PdfObject{PdfValue{PdfDictionary{}}, std::nullopt};
    form = &aFile.Objects[formNo].Value;
  } else {
    form = aFile.Resolve(*form);
  }
  auto* formDictionary = form != nullptr ? form->As<PdfDictionary>() : nullptr;
  if (formDictionary == nullptr || !AddToArray(aFile, *formDictionary, "Fields", *fieldNo)) return std::nullopt;
  formDictionary->Set("SigFlags", MakeInteger(AppendOnlySignatures));
  return signatureNo;
}

// Needs the bytes exactly as WritePdfFile left them, since the offsets point into them. On false
// the byte ranges may already be filled in, so the file is not to be used.
bool SignWrittenFile(WrittenPdfFile& aFile, std::int32_t aSignatureObjNo, const SignatureRecipe& aRecipe) {
  std::string& bytes = aFile.Bytes;
  const auto offset = aFile.Offsets.find(aSignatureObjNo);
  if (offset == aFile.Offsets.end()) return false;
  const std::size_t end = bytes.find("\nendobj\n", offset->second);
  // A failed search gives npos, which is greater than end, so the check below also refuses a
  // missing placeholder.
  const std::size_t rangeAt = bytes.find("/ByteRange " + std::string(ByteRangeRoom), offset->second);
  const std::size_t contentsAt = bytes.find("/Contents <", offset->second);
  if (end == std::string::npos || rangeAt > end || contentsAt > end) return false;
  const std::size_t first = contentsAt + 10;
  const std::size_t room = RoomFor(aRecipe);
  // Steps over "<", the digits and ">". With first at 1000 and room for 8192 bytes, after is 1000
  // + 2 + 16384 = 17386; in a file of 20000 bytes the ranges become 0 1000 17386 2614.
  const std::size_t after = first + 2 + 2 * room;
  if (after > end || bytes[after - 1] != '>') return false;

  // [0 a b c]: the file before and after the signature's digits.
  std::array<char, ByteRangeRoom.size() + 1> ranges{};
  const int length =
      std::snprintf(ranges.data(), ranges.size(), "[0 %zu %zu %zu", first, after, bytes.size() - after);
  if (length < 0 || static_cast<std::size_t>(length) >= ByteRangeRoom.size()) return false;
  std::string text(ranges.data(), static_cast<std::size_t>(length));
  // Blanks before the bracket make up for shorter numbers, so nothing behind the array moves and
  // the offsets just computed stay true.
  text.resize(ByteRangeRoom.size() - 1, ' ');
  text += ']';
  bytes.replace(rangeAt + 11, text.size(), text);

  // Taken after the ranges are filled in, because they lie in the signed part. Both angle brackets
  // stay outside it, just as the ranges say.
  std::string covered(std::string_view(bytes).substr(0, first));
  covered += std::string_view(bytes).substr(after);
  const std::optional<std::string> signature = DetachedSignature(covered, aRecipe);
  if (!signature || signature->size() > room) return false;
  const std::string digits = HexDigits(*signature);
  // A signature shorter than its room leaves the remaining digits zero, and the closing bracket
  // stays where it was.
  bytes.replace(first + 1, digits.size(), digits);
  return true;
}

}  // namespace quib::companions::pdf
