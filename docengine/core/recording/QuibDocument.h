#pragma once
// TQuibDocument, the component's recorder: every call that changes a
// document is also written into its code stream as one opcode byte and the
// opcode's operands (QuibOpcodeTable.h), so that the stream describes the
// whole document. The player replays it onto a component and the
// recorded-document file stores it.
//
// The writing half lives in TRecordWriter (RecordWriter.h); the readers
// below read from the read position, checking every length, count, kind and
// object index against the bytes that are there ("108" for a damaged
// stream). Readers accept every string kind of either stream format.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/recording/PlayingObjects.h"
#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordWriter.h"
#include "docengine/core/recording/RecordedObject.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/core/values/QuibVariant.h"

namespace quib {

class TDocumentHost;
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

// An embedded file as a recorded-document file stores it: the fields of its
// resource record's header and the file's bytes.
struct TStoredEmbeddedFile {
  std::u16string Name;
  std::u16string Title;
  double FileDate = 0;
  std::uint8_t CompressionScheme = 0;
  std::vector<std::byte> Data;
};

class TQuibDocument : public TRecordWriter {
 public:
  // A recorder for `aRecordingQuib`, whose text encoding decides how strings
  // are written; without one, strings are written as for tcAnsi.
  explicit TQuibDocument(TDocumentHost* aRecordingQuib);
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
  // The embedded file a document being loaded from a file stores under that
  // identifier (letter case ignored); nothing when it stores none, or when
  // the document is no file being loaded (its component holds its files).
  virtual std::optional<TStoredEmbeddedFile> GetStoredEmbeddedFile(std::u16string_view aResID);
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
  // A replay from the start that ends the document it begins, of a document
  // that wants its page count into a component whose counters hold none
  // (or are to be reset), first plays the whole document once to count its
  // pages, writing and recording nothing, then plays it as asked.
  // "016" for an empty code. A record of an opcode whose call this engine
  // cannot make yet raises "000" naming the opcode (IsReplayedOpCode).
  // Errors of the replayed calls pass through; the replay stops there.
  void Play(TQuib& aPlayingQuib, std::int32_t aPlayingStartPage, std::int32_t aPlayingEndPage, bool ResetPlayer,
            bool ResetRecorder, bool ResetPageCounters, bool DoEndDoc);
  // True while Play runs.
  bool Playing() const { return FPlaying; }
  // An end page for Play that stops on the first new-page record, once the
  // document is begun: an edit that puts pages before page 1.
  static constexpr std::int32_t BeforeFirstPage = std::numeric_limits<std::int32_t>::min();
  // Forgets the component it played into, keeping its read position: an
  // edit holds it so until it plays the rest of the document.
  void DetachPlayingQuib() { FPlayingQuib = nullptr; }

  // ---- State -------------------------------------------------------------
  TQuib* PlayingQuib() const { return FPlayingQuib; }
  std::int32_t PlayingPageNumber() const { return FPlayingPageNumber; }
  std::int32_t PlayingChapterNumber() const { return FPlayingChapterNumber; }
  std::int32_t PlayingPageNumberInChapter() const { return FPlayingPageNumberInChapter; }
  // The version text of the producer of a loaded file.
  const std::string& ProducerVersion() const { return FProducerVersion; }
  void SetProducerVersion(std::string value) { FProducerVersion = std::move(value); }

  // ---- The code stream ---------------------------------------------------
  // True when the read position is at the end of the recorded bytes.
  bool EndOfCode() const { return Position() >= CodeSize(); }
  // A decoder of the code from the read position, in the document's format.
  TRecordDecoder Decoder() const { return TRecordDecoder(Code(), DocumentFormatVersion(), Position()); }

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
  std::size_t PlayingVisualObjectCount() const { return FPlayingVisualObjects.Count(); }
  // Sets the next index aside (unmade until the object is made), or
  // gives it to aObject at once.
  void AddPlayingVisualObject(TQuibVisualObject* aObject) { FPlayingVisualObjects.Add(aObject); }
  // The object made for the entry a replay set aside for it.
  void SetPlayingVisualObject(std::size_t aIndex, TQuibVisualObject* aObject) {
    if (aObject != nullptr) FPlayingVisualObjects.Made(aIndex, *aObject);
  }
  // A freed object is forgotten, so that a later reference to it is refused
  // instead of reaching freed memory.
  void ForgetPlayingVisualObject(const TQuibVisualObject* aObject);
  const TPlayingObjects& PlayingVisualObjects() const { return FPlayingVisualObjects; }

 protected:
  TQuib* FPlayingQuib = nullptr;
  std::int32_t FPlayingPageNumber = 0;
  std::int32_t FPlayingChapterNumber = 0;
  std::int32_t FPlayingPageNumberInChapter = 0;
  // Not owned: the objects belong to the playing canvas.
  TPlayingObjects FPlayingVisualObjects;

 private:
  template <typename Read>
  auto ReadWith(Read read);

  std::string FProducerVersion;
  bool FPlaying = false;

  // One replay's work on the playing component (QuibPlayer.cpp).
  friend class TPlaySession;
};

// True for the opcodes Play replays: the core's calls, and the content
// records whose replays the content library holds (ContentReplays.h); the
// others raise "000" naming the opcode until the calls they replay exist.
bool IsReplayedOpCode(TQuibOpCode aOpCode);

}  // namespace quib
