/*
 * Turns a message text and up to three parameters into one displayed string, and delivers it
 * either as an exception or as a message box. ComposeErrorMessage is the shared core: the
 * EQuibError constructor calls it for the what() text, and ReportRequest calls it for FatalError
 * and ShowWarning. The overloads taking a TQuibMessage look up the text and forward to the text
 * versions, so both forms give the same result. The exception also keeps the code, the bare text
 * and the first two parameters separately.
 */
#include "docengine/core/errors/QuibError.h"

#include <cstdlib>

#include "platform/ui/Ui.h"
#include "platform/text/Utf8.h"

namespace quib {
namespace {

constexpr std::size_t CodeLength = 3;       // "023"
constexpr std::size_t CodePrefixLength = 4;  // "023:"
// Parameters longer than this start on their own line.
constexpr std::size_t LongParameter = 30;
constexpr std::string_view LineBreak = "\r\n";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Texts and parameters are UTF-8; the limits count characters, not bytes.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    // Bytes that continue a UTF-8 sequence are skipped, so a two-byte letter such as "é" counts
    // once.
    if (!platform::IsUtf8Continuation(c)) ++count;
  }
  return count;
}

std::uint16_t CodeOf(std::string_view text) {
  if (!IsNumberedMessage(text)) return 0;
  // "029:..." gives 0 * 100 + 2 * 10 + 9 = 29; three digits reach 999 at most, which fits the
  // 16-bit result.
  return static_cast<std::uint16_t>((text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0'));
}

// Puts the parameters into the "%s" places in order ("%%" is a percent sign);
// places beyond the third parameter stay empty.
std::string FillPlaceholders(std::string_view text, std::string_view param1,
                             std::string_view param2, std::string_view param3) {
  const std::string_view params[] = {param1, param2, param3};
  // Counts the places met, not the parameters used, so it may run past the array; the test below
  // then leaves the place empty.
  std::size_t next = 0;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      if (text[i + 1] == 's') {
        // Inserted text goes straight to the output and is not scanned again, so a "%s" inside a
        // parameter stays literal.
        if (next < std::size(params)) out += params[next];
        ++next;
        ++i;
        continue;
      }
      if (text[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    // A percent sign followed by any other character, or ending the text, is copied as it stands.
    out += text[i];
  }
  return out;
}

platform::MessageRequest ReportRequest(platform::MessageKind icon, std::string_view kind,
                                       std::string_view text, std::string_view param1,
                                       std::string_view param2, std::string_view param3) {
  platform::MessageRequest request;
  request.Kind = icon;
  request.Caption = platform::CurrentUi().ApplicationTitle();
  request.Text = ComposeErrorMessage(kind, text, param1, param2, param3);
  request.Buttons = platform::MessageButtons::Ok;
  return request;
}

}  // namespace

bool IsNumberedMessage(std::string_view text) {
  // The length test comes first because the indexes that follow it are not bounds-checked.
  return text.size() >= CodePrefixLength && IsDigit(text[0]) && IsDigit(text[1]) &&
         IsDigit(text[2]) && text[CodeLength] == ':';
}

std::string ComposeErrorMessage(std::string_view kind, std::string_view text,
                                std::string_view param1, std::string_view param2,
                                std::string_view param3) {
  if (text.empty()) return {};
  std::string result;
  if (IsNumberedMessage(text)) {
    // With kind "Error", "023:File not found" becomes "[Error#023]", a line break and "File not
    // found".
    result.append("[").append(kind).append("#").append(text.substr(0, CodeLength)).append("]");
    result.append(LineBreak).append(text.substr(CodePrefixLength));
  } else {
    result = text;
  }
  // An empty first parameter ends the composition here: later parameters are dropped and any "%s"
  // or "%%" stays in the text as written.
  if (param1.empty()) return result;
  if (result.find("%s") != std::string::npos) {
    return FillPlaceholders(result, param1, param2, param3);
  }
  result += ": ";
  if (CharacterCount(param1) > LongParameter) result += LineBreak;
  result += param1;
  if (!param2.empty()) {
    // The brackets and leading space count towards the limit: a parameter of 27 characters makes a
    // group of 30 and stays on the line, one of 28 makes 31 and moves to the next. The third
    // parameter appears only through a "%s" place.
    const std::string group = std::string(" [").append(param2).append("]");
    if (CharacterCount(group) > LongParameter) result += LineBreak;
    result += group;
  }
  return result;
}

EQuibError::EQuibError(std::string_view text, std::string_view param1, std::string_view param2,
                       std::string_view param3)
    : std::runtime_error(ComposeErrorMessage(ErrorKind, text, param1, param2, param3)),
      FErrorNo(CodeOf(text)),
      FParam1(param1),
      FParam2(param2),
      FStdMsg(FErrorNo != 0 ? text.substr(CodePrefixLength) : text) {}

EQuibError::EQuibError(TQuibMessage message, std::string_view param1, std::string_view param2,
                       std::string_view param3)
    : EQuibError(QuibMessageText(message), param1, param2, param3) {}

void RaiseQuibError(std::string_view text, std::string_view param1, std::string_view param2,
                    std::string_view param3) {
  throw EQuibError(text, param1, param2, param3);
}

void RaiseQuibError(TQuibMessage message, std::string_view param1, std::string_view param2,
                    std::string_view param3) {
  throw EQuibError(message, param1, param2, param3);
}

void FatalError(std::string_view text, std::string_view param1, std::string_view param2,
                std::string_view param3) {
  platform::Ui& ui = platform::CurrentUi();
  // The wait cursor is taken off before the message box, which needs the user's answer.
  ui.SetWaitCursor(false);
  ui.ShowMessage(ReportRequest(platform::MessageKind::Error, FatalErrorKind, text, param1,
                               param2, param3));
  ui.ExitProcess(FatalErrorExitStatus);
  // An exit hook that returns must still not let the caller go on.
  std::exit(FatalErrorExitStatus);
}

void FatalError(TQuibMessage message, std::string_view param1, std::string_view param2,
                std::string_view param3) {
  FatalError(QuibMessageText(message), param1, param2, param3);
}

void ShowWarning(std::string_view text, std::string_view param1, std::string_view param2,
                 std::string_view param3) {
  platform::CurrentUi().ShowMessage(
      ReportRequest(platform::MessageKind::Warning, WarningKind, text, param1, param2, param3));
}

void ShowWarning(TQuibMessage message, std::string_view param1, std::string_view param2,
                 std::string_view param3) {
  ShowWarning(QuibMessageText(message), param1, param2, param3);
}

}  // namespace quib
