/*
 * Expands the message list into a constant array in enumeration order, so an enumerator's value is
 * the index of its text.
 */
#include "docengine/core/errors/QuibMessages.h"

#include <array>

namespace quib {
namespace {

constexpr std::array<std::string_view, QuibMessageCount> MessageTexts = {
#define QUIB_MESSAGE_TEXT(name, text) text,
    QUIB_MESSAGES(QUIB_MESSAGE_TEXT)
#undef QUIB_MESSAGE_TEXT
};

}  // namespace

std::string_view QuibMessageText(TQuibMessage message) {
  return MessageTexts.at(static_cast<std::size_t>(message));
}

}  // namespace quib
