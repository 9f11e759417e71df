#pragma once
// The engine's numbered message texts, fetched by name. Code 072 has two
// texts, so the names, not the codes, are the keys.

#include <cstddef>
#include <string_view>

#include "docengine/core/errors/QuibMessageTable.h"

namespace quib {

enum class TQuibMessage {
#define QUIB_MESSAGE_NAME(name, text) name,
  QUIB_MESSAGES(QUIB_MESSAGE_NAME)
#undef QUIB_MESSAGE_NAME
};

inline constexpr std::size_t QuibMessageCount = 0
#define QUIB_MESSAGE_ONE(name, text) +1
    QUIB_MESSAGES(QUIB_MESSAGE_ONE)
#undef QUIB_MESSAGE_ONE
    ;

// The numbered text, e.g. "023:File not found".
std::string_view QuibMessageText(TQuibMessage message);

}  // namespace quib
