#pragma once
// The document engine's exception and its two non-throwing reports. Every
// engine failure carries a numbered message ("023:File not found") and up to
// three context parameters, composed into one displayed text.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "docengine/core/errors/QuibMessages.h"

namespace quib {

// The word in the header of a composed message.
inline constexpr std::string_view ErrorKind = "Error";
inline constexpr std::string_view FatalErrorKind = "Fatal error";
inline constexpr std::string_view WarningKind = "Warning";

// The exit status of a process ended by FatalError.
inline constexpr int FatalErrorExitStatus = 1;

// True for a text that starts with three decimal digits and a colon.
bool IsNumberedMessage(std::string_view text);

// "[kind#NNN]" CR LF and the text of a numbered message, then the parameters:
// into the text's "%s" places when it has any, else appended as
// ": param1" and " [param2]". A long parameter starts on a new line.
std::string ComposeErrorMessage(std::string_view kind, std::string_view text,
                                std::string_view param1 = {}, std::string_view param2 = {},
                                std::string_view param3 = {});

class EQuibError : public std::runtime_error {
 public:
  explicit EQuibError(std::string_view text, std::string_view param1 = {},
                      std::string_view param2 = {}, std::string_view param3 = {});
  explicit EQuibError(TQuibMessage message, std::string_view param1 = {},
                      std::string_view param2 = {}, std::string_view param3 = {});

  // The message code; 0 for a plain text and for code 000.
  std::uint16_t ErrorNo() const { return FErrorNo; }
  const std::string& Param1() const { return FParam1; }
  const std::string& Param2() const { return FParam2; }
  // The text without its code; the whole text when ErrorNo is 0.
  const std::string& StdMsg() const { return FStdMsg; }
  std::string Message() const { return what(); }

 private:
  std::uint16_t FErrorNo = 0;
  std::string FParam1;
  std::string FParam2;
  std::string FStdMsg;
};

// The common error exit of the engine.
[[noreturn]] void RaiseQuibError(std::string_view text, std::string_view param1 = {},
                                 std::string_view param2 = {}, std::string_view param3 = {});
[[noreturn]] void RaiseQuibError(TQuibMessage message, std::string_view param1 = {},
                                 std::string_view param2 = {}, std::string_view param3 = {});

// Shows the message with the error icon, captioned with the application
// title, and ends the process with FatalErrorExitStatus. For the few places
// where the engine cannot go on safely.
[[noreturn]] void FatalError(std::string_view text, std::string_view param1 = {},
                             std::string_view param2 = {}, std::string_view param3 = {});
[[noreturn]] void FatalError(TQuibMessage message, std::string_view param1 = {},
                             std::string_view param2 = {}, std::string_view param3 = {});

// Shows the message with the exclamation icon and returns.
void ShowWarning(std::string_view text, std::string_view param1 = {},
                 std::string_view param2 = {}, std::string_view param3 = {});
void ShowWarning(TQuibMessage message, std::string_view param1 = {},
                 std::string_view param2 = {}, std::string_view param3 = {});

}  // namespace quib
