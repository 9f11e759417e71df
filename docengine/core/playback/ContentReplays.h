#pragma once
// The replays of the records that belong to one content class (texts,
// images, barcodes, tables, fields, ...). The player sits below the content
// library and cannot name its classes, so the library holds the replay of
// each such opcode here, as it holds its classes, and the player calls it
// with the record and the object the record applies to. An opcode nobody
// holds a replay for ends a replay with "000" naming it.

#include <cstddef>
#include <string>
#include <string_view>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/values/EnumValues.h"

namespace quib {

class TQuib;
class TQuibDocument;
class TQuibVisualObject;

// What the replay of one content record is handed.
class TContentReplay {
 public:
  virtual ~TContentReplay() = default;

  virtual const TDecodedRecord& Record() const = 0;
  virtual TQuib& Quib() = 0;
  // The document being replayed (its image and interactive resources).
  virtual TQuibDocument& Document() = 0;
  // The current object; "108" when it is no content object.
  virtual TQuibVisualObject& Object() = 0;
  // The content object an operand names; "108" for none, the canvas or an
  // object this replay has not made or has freed.
  virtual TQuibVisualObject& ObjectOperand(std::size_t aIndex) = 0;
  // "108:File corrupted" for the record, with the detail.
  [[noreturn]] virtual void RaiseDamaged(std::string_view aDetail) const = 0;

  // The current object as the class the record belongs to; "108" for an
  // object of another class.
  template <class T>
  T& ObjectAs() {
    auto* object = dynamic_cast<T*>(&Object());
    if (object == nullptr) RaiseDamaged(std::string(Record().Info->Name) + " for an object of another class");
    return *object;
  }
  // An enumeration held as a byte; "108" for a byte beyond its values.
  template <class E>
  E EnumOperand(std::size_t aIndex) const {
    const std::uint8_t value = Record().Byte(aIndex);
    if (value > static_cast<std::uint8_t>(LastValue<E>())) {
      RaiseDamaged(std::string(Record().Info->Name) + " value " + std::to_string(value) + " out of range");
    }
    return static_cast<E>(value);
  }
};

using TContentReplayFunction = void (*)(TContentReplay& aReplay);

// The replay held for an opcode; nullptr when none is.
TContentReplayFunction FindContentReplay(TQuibOpCode aOpCode);

// Holds a replay under its opcode while it lives, and gives the opcode back
// to the replay that held it before. Only opcodes of a content class's own
// records (the table's targets from Text on) take one, and older streams'
// records of canvas calls the library makes; others raise "000".
class TContentReplayRegistration {
 public:
  TContentReplayRegistration(TQuibOpCode aOpCode, TContentReplayFunction aReplay);
  ~TContentReplayRegistration();
  TContentReplayRegistration(const TContentReplayRegistration&) = delete;
  TContentReplayRegistration& operator=(const TContentReplayRegistration&) = delete;

 private:
  TQuibOpCode FOpCode;
  TContentReplayFunction FPrevious = nullptr;
};

}  // namespace quib
