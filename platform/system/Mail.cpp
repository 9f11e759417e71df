/*
 * Sends a message by running an outside program and judges the outcome by its exit code. Send
 * first refuses text that would break the header lines, then either fills in the composer's
 * command line or has ComposeMimeMessage build the text for sendmail. CurrentMail picks the
 * installed implementation, or a SystemMail made on first use.
 */
#include "platform/system/Mail.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/system/MimeMessage.h"
#include "platform/system/Shell.h"

namespace platform {
namespace {

// Null stands for DefaultMail. The pointer is not owned, so an installed object must outlive its
// installation.
std::atomic<Mail*> installedMail{nullptr};

Mail& DefaultMail() {
  static SystemMail mail;
  return mail;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// An empty file gives an empty string; only a file that cannot be opened or read gives nothing.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

SystemMail::SystemMail(std::string sendmail, std::string composer)
    : sendmail_(std::move(sendmail)), composer_(std::move(composer)) {}

MailResult SystemMail::Send(const MailMessage& message, bool showDialog) {
  if (HasLineBreak(message.Subject)) return MailResult::Failed;
  for (const std::string& recipient : message.Recipients) {
    // Refusing empty recipients here also keeps front() valid in the composer branch.
    if (recipient.empty() || HasLineBreak(recipient)) return MailResult::Failed;
  }
  if (showDialog) {
    // The composer knows no end of its options: a recipient that looks
    // like one is refused rather than taken as an option.
    std::vector<std::string> arguments = {composer_, "--utf8", "--subject", message.Subject, "--body", message.Body};
    if (!message.Attachment.empty()) {
      arguments.push_back("--attach");
      arguments.push_back(message.Attachment.string());
    }
    for (const std::string& recipient : message.Recipients) {
      if (recipient.front() == '-') return MailResult::Failed;
      arguments.push_back(recipient);
    }
    return RunProgram(arguments, {}) == 0 ? MailResult::Sent : MailResult::Failed;
  }
  // The composer may open without recipients, but sendmail is given its addresses here and needs
  // at least one.
  if (message.Recipients.empty()) return MailResult::Failed;
  std::optional<MimeAttachment> attachment;
  if (!message.Attachment.empty()) {
    std::optional<std::string> bytes = ReadFileBytes(message.Attachment);
    if (!bytes) return MailResult::Failed;
    // Only the last part of the path goes out, so the receiver does not see the sender's folders.
    attachment = MimeAttachment{message.Attachment.filename().string(), std::move(*bytes)};
  }
  const std::string text = ComposeMimeMessage(message.Recipients, message.Subject, message.Body,
                                              attachment ? &*attachment : nullptr);
  // -oi: a line of a single dot does not end the message.
  std::vector<std::string> arguments = {sendmail_, "-oi", "--"};
  // These follow "--", so an address that starts with "-" need not be refused as it is for the
  // composer.
  arguments.insert(arguments.end(), message.Recipients.begin(), message.Recipients.end());
  return RunProgram(arguments, text) == 0 ? MailResult::Sent : MailResult::Failed;
}

Mail& CurrentMail() {
  Mail* mail = installedMail.load();
  return mail != nullptr ? *mail : DefaultMail();
}

Mail* InstallMail(Mail* mail) { return installedMail.exchange(mail); }

}  // namespace platform
