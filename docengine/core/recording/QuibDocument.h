#pragma once
// TQuibDocument, the component's recorder: every call that changes a
// document is also written into its code stream as one opcode byte and the
// opcode's operands (QuibOpcodeTable.h), so that the stream describes the
// whole document. The player replays it onto a component and the
// recorded-document file stores it.
//
// Records are written whole through WriteRecord, checked at compile time
// against the opcode table; the single-value writers and readers below are
// the stream's operand encodings. Writers append; readers read from the read
// position, checking every length, count, kind and object index against the
// bytes that are there ("108" for a damaged stream).
//
// Strings: under a recording component with tcAnsi text, kind 0 in the Ansi
// code page (a character the code page lacks becomes "?"); under tcUnicode,
// kind 2, UTF-16LE. Readers accept every kind. Streams of the older format 1
// hold 8-bit strings ended by a zero byte and variants with the platform's
// type code.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "docengine/core/settings/QuibEnums.h"
#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/core/values/QuibVariant.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordOperands.h"
#include "docengine/core/recording/RecordedObject.h"

namespace quib {

class TQuib;
class TQuibVisualObject;
class TQuibResource;
class TGraphic;

// An object reference read during a replay: the content object it names, or
// the canvas or no object (Object nullptr), which the player resolves.
struct TReplayedObject {
  TRecordedObjectRef Ref;
  TQuibVisualObject* Object = nullptr;
};

// Whether a resource is of the class asked for (the class or a subclass).
using TResourceClassTest = bool (*)(const TQuibResource& resource);

class TQuibDocument {
 public:
  // The code stream grows in steps of this many bytes.
  static constexpr int AllocUnit = 10000;

  // A recorder for `aRecordingQuib`, whose text encoding decides how strings
  // are written; without one, strings are written as for tcAnsi.
  explicit TQuibDocument(TQuib* aRecordingQuib);
  virtual ~TQuibDocument();
  TQuibDocument(const TQuibDocument&) = delete;
  TQuibDocument& operator=(const TQuibDocument&) = delete;

  // ---- Virtual operations ------------------------------------------------
  // The graphic of the image resource with that identifier (letter case
  // ignored); nullptr when there is none.
  virtual std::shared_ptr<TGraphic> GetImageGraphic(std::u16string_view aResID);
  // The resource with that identifier when `aClass` accepts it; nullptr otherwise.
  virtual TQuibResource* GetInteractiveResource(std::u16string_view aResID, TResourceClassTest aClass);
  template <class TResource>
  TResource* GetInteractiveResource(std::u16string_view aResID) {
    return static_cast<TResource*>(GetInteractiveResource(
        aResID, [](const TQuibResource& resource) { return dynamic_cast<const TResource*>(&resource) != nullptr; }));
  }
  // Prepares a replay onto the recording component; a document kept in a
  // file reads its stream here.
  virtual void LoadFromStream(std::istream& aStream);
  // Stores the recording; only a document kept in a file can.
  virtual void SaveToStream(std::ostream& aStream);

  // ---- Replay (QuibPlayer.cpp) --------------------------------------------
  // Replays the code onto aPlayingQuib, which becomes the component this
  // document plays into (its Player). Records of pages before
  // aPlayingStartPage only keep the state up to date; the replay stops on
  // the new-page record that would begin the page after aPlayingEndPage,
  // leaving the read position on it so that a later Play continues there.
  //   ResetPlayer        start from the beginning of the code
  //   ResetRecorder      when aPlayingQuib records into this very document,
  //                      it records the replay into a new recorder
  //   ResetPageCounters  aPlayingQuib counts its pages afresh
  //   DoEndDoc           the end record, or the stop, ends the document
  // "016" for an empty code. A record of an opcode whose call this engine
  // cannot make yet raises "000" naming the opcode (IsReplayedOpCode).
  // Errors of the replayed calls pass through; the replay stops there.
  void Play(TQuib& aPlayingQuib, std::int32_t aPlayingStartPage, std::int32_t aPlayingEndPage, bool ResetPlayer,
            bool ResetRecorder, bool ResetPageCounters, bool DoEndDoc);
  // True while Play runs.
  bool Playing() const { return FPlaying; }

  // ---- State -------------------------------------------------------------
  TQuib* RecordingQuib() const { return FRecordingQuib; }
  TQuib* PlayingQuib() const { return FPlayingQuib; }
  std::int32_t PlayingPageNumber() const { return FPlayingPageNumber; }
  std::int32_t PlayingChapterNumber() const { return FPlayingChapterNumber; }
  std::int32_t PlayingPageNumberInChapter() const { return FPlayingPageNumberInChapter; }
  // 2 for every stream this engine writes; 1 for an older stream read from a file.
  std::uint8_t DocumentFormatVersion() const { return FDocumentFormatVersion; }
  // "042" for a format other than 1 and 2.
  void SetDocumentFormatVersion(std::uint8_t value);
  // The version text of the producer of a loaded file.
  const std::string& ProducerVersion() const { return FProducerVersion; }
  void SetProducerVersion(std::string value) { FProducerVersion = std::move(value); }

  // ---- The code stream ---------------------------------------------------
  // Empties the code stream.
  void Clear();
  // True when the read position is at the end of the recorded bytes.
  bool EndOfCode() const { return Position() >= FCodeSize; }
  std::size_t Position() const { return FCodeStream.Position(); }
  void SetPosition(std::size_t position) { FCodeStream.SetPosition(position); }
  // The recorded bytes.
  std::span<const std::byte> Code() const { return FCodeStream.Memory().first(FCodeSize); }
  std::size_t CodeSize() const { return FCodeSize; }
  // Replaces the code with a copy of `code` (a stream read from a file) and
  // reads it from the start.
  void AssignCode(std::span<const std::byte> code);
  // Gives the memory the stream holds ahead of its data back; at the end of a document.
  void TrimBuffer();
  // A decoder of the code from the read position, in the document's format.
  TRecordDecoder Decoder() const { return TRecordDecoder(Code(), FDocumentFormatVersion, Position()); }

  // ---- Writers -----------------------------------------------------------
  // One whole record: the opcode and its operands, which must match the
  // opcode's layout (RecordOperands.h). A record that fails part-way leaves
  // nothing behind.
  template <TQuibOpCode Op, typename... Operands>
  void WriteRecord(const Operands&... operands) {
    static_assert(record_detail::OperandsMatch<Op, Operands...>(),
                  "the operands do not match the opcode's layout in QuibOpcodeTable.h");
    const std::size_t start = BeginRecord(Op);
    try {
      (WriteOperand(operands), ...);
    } catch (...) {
      FCodeSize = start;
      throw;
    }
  }

  void WriteOpCode(TQuibOpCode aOpCode);
  void WriteBoolean(bool value);
  void WriteByte(std::uint8_t value);
  void WriteInteger(std::int32_t value);
  void WriteFloat(double value);
  void WriteDateTime(double value);
  void WritePoint(const TPoint& value);
  void WriteRect(const TRect& value);
  void WriteIntegers(std::span<const std::int32_t> values);
  void WriteBooleans(std::span<const bool> values);
  void WriteBytes(std::span<const std::uint8_t> values);
  // A count, then the points.
  void WritePoints(std::span<const TPoint> points);
  void WriteString(std::u16string_view value);
  void WriteStrings(std::span<const std::u16string> values);
  // A kind-0 string of 8-bit text, whatever the text encoding.
  void WriteAnsiString(std::string_view value);
  // Strings, integers, reals, dates and Booleans; another kind raises "000"
  // with "TQuibDocument.WriteVariant [type code]". An unsigned 32-bit value
  // beyond the signed range is written as a real, which keeps its value.
  void WriteVariant(const TQuibVariant& value);
  void WriteObject(TRecordedObjectRef aObject);

  // ---- Readers -----------------------------------------------------------
  // A failed read leaves the read position where it was.
  std::uint8_t ReadOpCode();
  bool ReadBoolean();
  std::uint8_t ReadByte();
  std::int32_t ReadInteger();
  double ReadFloat();
  double ReadDateTime();
  TPoint ReadPoint();
  TRect ReadRect();
  std::vector<std::int32_t> ReadIntegers(std::size_t count);
  std::vector<bool> ReadBooleans(std::size_t count);
  std::vector<std::uint8_t> ReadBytes(std::size_t count);
  // The count, then that many points.
  std::vector<TPoint> ReadPoints();
  std::u16string ReadString();
  std::vector<std::u16string> ReadStrings(std::size_t count);
  TQuibVariant ReadVariant();
  // A content object's index must name an object this replay has made and
  // not freed ("108" otherwise).
  TReplayedObject ReadObject();

  // ---- Objects made by a replay ------------------------------------------
  // The canvas registers each content object it makes while replaying, in
  // creation order; the object's index in the stream is its position here.
  std::size_t PlayingVisualObjectCount() const { return FPlayingVisualObjects.size(); }
  void AddPlayingVisualObject(TQuibVisualObject* aObject) { FPlayingVisualObjects.push_back(aObject); }
  // The object made for the entry a replay set aside for it.
  void SetPlayingVisualObject(std::size_t aIndex, TQuibVisualObject* aObject) {
    FPlayingVisualObjects.at(aIndex) = aObject;
  }
  // A freed object is forgotten, so that a later reference to it is refused
  // instead of reaching freed memory.
  void ForgetPlayingVisualObject(const TQuibVisualObject* aObject);

 protected:
  TQuib* FPlayingQuib = nullptr;
  std::int32_t FPlayingPageNumber = 0;
  std::int32_t FPlayingChapterNumber = 0;
  std::int32_t FPlayingPageNumberInChapter = 0;
  // Not owned: the objects belong to the playing canvas.
  std::vector<TQuibVisualObject*> FPlayingVisualObjects;

 private:
  // Writes the opcode and returns the code size before it; "043" when the
  // older format lays this record out differently.
  std::size_t BeginRecord(TQuibOpCode aOpCode);
  // Appends at the end of the code, whatever the read position.
  template <typename Write>
  void Append(Write write);
  template <typename Read>
  auto ReadWith(Read read);
  TTextEncoding TextEncoding() const;
  void WriteFormat1String(std::string_view bytes);

  template <typename T>
  void WriteOperand(const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
      WriteBoolean(value);
    } else if constexpr (std::is_enum_v<U>) {
      WriteByte(static_cast<std::uint8_t>(value));
    } else if constexpr (std::is_same_v<U, std::uint8_t>) {
      WriteByte(value);
    } else if constexpr (std::is_same_v<U, std::int32_t>) {
      WriteInteger(value);
    } else if constexpr (std::is_same_v<U, double>) {
      WriteFloat(value);
    } else if constexpr (std::is_same_v<U, TPoint>) {
      WritePoint(value);
    } else if constexpr (std::is_same_v<U, TRect>) {
      WriteRect(value);
    } else if constexpr (std::is_same_v<U, TAnsiOperand>) {
      WriteAnsiString(value.Bytes);
    } else if constexpr (std::is_same_v<U, TQuibVariant>) {
      WriteVariant(value);
    } else if constexpr (std::is_same_v<U, TRecordedObjectRef>) {
      WriteObject(value);
    } else if constexpr (std::is_convertible_v<const U&, std::u16string_view>) {
      WriteString(value);
    } else if constexpr (std::is_convertible_v<const U&, std::span<const TPoint>>) {
      WritePoints(value);
    } else {
      // The button rectangles of a radio group: no count.
      for (const TRect& rect : std::span<const TRect>(value)) WriteRect(rect);
    }
  }

  TQuibMemoryStream FCodeStream;
  std::size_t FCodeSize = 0;  // the stream runs ahead of its data by up to AllocUnit bytes
  TQuib* FRecordingQuib;
  std::uint8_t FDocumentFormatVersion = CurrentFormatVersion;
  std::string FProducerVersion;
  bool FPlaying = false;

  // One replay's work on the playing component (QuibPlayer.cpp).
  friend class TPlaySession;
};

// True for the opcodes Play replays; the others raise "000" naming the
// opcode until the calls they replay exist in this engine.
bool IsReplayedOpCode(TQuibOpCode aOpCode);

}  // namespace quib
