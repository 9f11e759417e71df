#pragma once
// Sending a file by e-mail, in place of the system's simple mail interface:
// without a dialog the message goes to the local mail transfer agent's
// "sendmail" program; with one, the desktop's mail composer opens with the
// message filled in and the user sends it. The system implementation is
// current unless another one is installed.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MailMessage {
  // Addresses, each as the user gave it (UTF-8).
  std::vector<std::string> Recipients;
  std::string Subject;
  std::string Body;
  // The file sent with the message; empty for none.
  std::filesystem::path Attachment;
};

// Cancelled: the user closed the dialog without sending, for a composer
// that tells.
enum class MailResult { Sent, Cancelled, Failed };

class Mail {
 public:
  virtual ~Mail() = default;
  // showDialog: let the user see, change and send the message.
  virtual MailResult Send(const MailMessage& message, bool showDialog) = 0;
};

// The message goes as a MIME message to `sendmail -oi -- <recipients>`, or,
// with a dialog, to the composer as `xdg-email --subject ... --body ...
// --attach <file> -- <recipients>`. Both are started with an argument
// vector; a recipient or subject that holds a line break is refused
// (Failed), since it would add header lines.
class SystemMail final : public Mail {
 public:
  explicit SystemMail(std::string sendmail = "/usr/sbin/sendmail", std::string composer = "xdg-email");

  MailResult Send(const MailMessage& message, bool showDialog) override;

 private:
  std::string sendmail_;
  std::string composer_;
};

// The process-wide implementation: a SystemMail until another is installed.
Mail& CurrentMail();
// Makes `mail` current (not owned) and returns the one it replaces; nullptr
// goes back to the system's.
Mail* InstallMail(Mail* mail);

class ScopedMail {
 public:
  explicit ScopedMail(Mail& mail) : previous_(InstallMail(&mail)) {}
  ~ScopedMail() { InstallMail(previous_); }
  ScopedMail(const ScopedMail&) = delete;
  ScopedMail& operator=(const ScopedMail&) = delete;

 private:
  Mail* previous_;
};

}  // namespace platform
