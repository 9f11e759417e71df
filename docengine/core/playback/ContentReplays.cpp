// The table of content records' replays, one entry per opcode.

#include "docengine/core/playback/ContentReplays.h"

#include <array>
#include <utility>

namespace quib {
namespace {

std::array<TContentReplayFunction, QuibOpCodeCount>& ReplayTable() {
  static std::array<TContentReplayFunction, QuibOpCodeCount> table{};
  return table;
}

bool IsContentClassRecord(TQuibOpCode aOpCode) {
  return static_cast<std::uint8_t>(OpCodeInfo(aOpCode).Target) >= static_cast<std::uint8_t>(TOpTarget::tgText);
}

// An older stream's record of a canvas call that the content library makes
// (a page counter, a field, an annotation), which the core cannot replay.
bool IsOlderContentCanvasCall(TQuibOpCode aOpCode) {
  const TOpCodeInfo& info = OpCodeInfo(aOpCode);
  return info.Target == TOpTarget::tgCanvas && info.ReadOnly();
}

}  // namespace

TContentReplayFunction FindContentReplay(TQuibOpCode aOpCode) {
  return ReplayTable()[static_cast<std::size_t>(aOpCode)];
}

TContentReplayRegistration::TContentReplayRegistration(TQuibOpCode aOpCode, TContentReplayFunction aReplay)
    : FOpCode(aOpCode) {
  if ((!IsContentClassRecord(aOpCode) && !IsOlderContentCanvasCall(aOpCode)) || aReplay == nullptr) {
    RaiseQuibError(TQuibMessage::InternalError, "TContentReplayRegistration",
                   std::string(OpCodeInfo(aOpCode).Name));
  }
  FPrevious = std::exchange(ReplayTable()[static_cast<std::size_t>(aOpCode)], aReplay);
}

TContentReplayRegistration::~TContentReplayRegistration() {
  ReplayTable()[static_cast<std::size_t>(FOpCode)] = FPrevious;
}

}  // namespace quib
