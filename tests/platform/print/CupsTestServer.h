#pragma once
// A CUPS scheduler for tests that print, with PDF printer queues (cups-pdf)
// that write their files into a test's folder. The test starts a scheduler
// of its own, with a configuration, spool and socket in a folder of its
// own, and points this process (and the programs it starts) at it, even
// where the system's scheduler runs: what the tests see then depends on
// neither the system's queues nor its cups-pdf settings, and test
// processes running side by side share nothing but the programs. Only root
// can run the PDF printer's backend, so the tests need root; where a
// security profile keeps the backend from reading a queue's settings, they
// are skipped with that reason. Every queue added is removed, and the
// scheduler stopped, when the object goes.
//
//   CupsTestServer cups;
//   DZ_REQUIRE_CUPS(cups);
//   const std::string queue = cups.AddPdfPrinter("page", folder);

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/system/Shell.h"

namespace platform::testing {

class CupsTestServer {
 public:
  static constexpr std::string_view CupsdProgram = "/usr/sbin/cupsd";
  static constexpr std::string_view PdfBackendConfigFolder = "/etc/cups";
  static constexpr std::string_view CupsPdfPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
  static constexpr std::string_view CupsPdfBackend = "/usr/lib/cups/backend/cups-pdf";
  static constexpr std::string_view AppArmorProfiles = "/sys/kernel/security/apparmor/profiles";
  // Long enough for a busy machine's filters; a hang guard, not a measure.
  static constexpr std::chrono::seconds PrintTimeout{240};
  static constexpr std::chrono::seconds SchedulerStartLimit{60};

  CupsTestServer() {
    // Queues for the PDF printer take a file in its configuration folder,
    // and its backend runs only for a scheduler running as root.
    if (::geteuid() != 0) {
      skipReason_ = "only root can add PDF printer queues or start a CUPS scheduler that runs their backend";
      return;
    }
    if (!std::filesystem::exists(CupsdProgram) || !std::filesystem::exists(CupsPdfPpd) ||
        !std::filesystem::exists(CupsPdfBackend)) {
      skipReason_ = "CUPS or its PDF printer is not installed (scripts/deps installs cups and printer-driver-cups-pdf)";
      return;
    }
    if (BackendConfined()) {
      skipReason_ = std::string("an AppArmor profile in force confines ") + std::string(CupsPdfBackend) +
                    " to the system's cups-pdf.conf, so a test's queue cannot choose where its files go";
      return;
    }
    StartOwnScheduler();
  }

  ~CupsTestServer() {
    for (const std::string& queue : queues_) {
      RunProgram(std::vector<std::string>{"lpadmin", "-x", queue}, {});
      std::error_code ignored;
      std::filesystem::remove(BackendConfig(queue), ignored);
    }
    if (!folder_.empty()) {
      scheduler_.Stop();
      ::unsetenv("CUPS_SERVER");
      cupsSetServer(nullptr);
      std::error_code ignored;
      std::filesystem::remove_all(folder_, ignored);
    }
  }
  CupsTestServer(const CupsTestServer&) = delete;
  CupsTestServer& operator=(const CupsTestServer&) = delete;

  // Why no scheduler can run here; empty when one can.
  const std::string& SkipReason() const { return skipReason_; }
  // Why the scheduler started here does not answer; empty when it does.
  const std::string& Error() const { return error_; }

  // A PDF printer queue (driven by `ppd`, cups-pdf's own without one) whose
  // files land in `outputFolder`; its name, empty when it could not be
  // added. The backend's spool folder is the queue's own too: schedulers
  // of other test processes number their jobs from 1 as well.
  std::string AddPdfPrinter(std::string_view stem, const std::filesystem::path& outputFolder,
                            const std::filesystem::path& ppd = {}) {
    const std::string queue = "dz-" + std::string(stem) + "-" + std::to_string(::getpid());
    std::filesystem::create_directories(outputFolder);
    const std::filesystem::path spool = folder_ / "cups-pdf" / queue;
    std::filesystem::create_directories(spool);
    std::filesystem::permissions(spool, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    std::ofstream(BackendConfig(queue)) << "Out " << outputFolder.string() << "\n"
                                        << "Spool " << spool.string() << "\n"
                                        << "Log " << (folder_ / "log").string() << "\n"
                                        << "LogType 7\n";
    const std::string driver = ppd.empty() ? std::string(CupsPdfPpd) : ppd.string();
    if (RunProgram(std::vector<std::string>{"lpadmin", "-p", queue, "-v", "cups-pdf:/" + queue, "-P", driver, "-E"},
                   {}) != 0) {
      std::error_code ignored;
      std::filesystem::remove(BackendConfig(queue), ignored);
      return {};
    }
    queues_.push_back(queue);
    return queue;
  }

  // The PDF file a queue wrote into `folder` once its jobs are done; empty
  // when they ended without one, or did not end within the time.
  static std::filesystem::path WaitForPdf(std::string_view queue, const std::filesystem::path& folder,
                                          std::chrono::seconds timeout = PrintTimeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      // A job may still be on its way to the scheduler (a program started
      // to print it), so only an ended job without a file ends the wait.
      if (Jobs(queue, CUPS_WHICHJOBS_ACTIVE) == 0) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
          if (entry.path().extension() == ".pdf") return entry.path();
        }
        if (Jobs(queue, CUPS_WHICHJOBS_COMPLETED) > 0) return {};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }

  // What the scheduler and the PDF printer logged, for a failure's message.
  std::string Logs() const {
    std::string text;
    if (folder_.empty()) return text;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "log", ignored)) {
      std::ifstream in(entry.path());
      text += "\n--- " + entry.path().string() + "\n";
      text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return text;
  }

  // cups-pdf's PPD with five paper trays (one name longer than a printer
  // reports) and two-sided printing added, written into `folder`.
  static std::filesystem::path WriteTrayPpd(const std::filesystem::path& folder) {
    const std::filesystem::path ppd = folder / "trays.ppd";
    std::ifstream base{std::string(CupsPdfPpd)};
    std::ofstream out(ppd);
    out << base.rdbuf()
        << "*OpenUI *InputSlot/Paper Source: PickOne\n"
           "*OrderDependency: 20 AnySetup *InputSlot\n"
           "*DefaultInputSlot: Auto\n"
           "*InputSlot Auto/Automatic Selection: \"\"\n"
           "*InputSlot Upper/Upper Tray: \"<</MediaPosition 1>>setpagedevice\"\n"
           "*InputSlot Lower/Lower Tray: \"<</MediaPosition 2>>setpagedevice\"\n"
           "*InputSlot Manual/Manual Feed: \"<</MediaPosition 3>>setpagedevice\"\n"
           "*InputSlot Letterhead/Letterhead Cassette Beside The Door: \"<</MediaPosition 4>>setpagedevice\"\n"
           "*CloseUI: *InputSlot\n"
           "*OpenUI *Duplex/Two-Sided: PickOne\n"
           "*OrderDependency: 30 AnySetup *Duplex\n"
           "*DefaultDuplex: None\n"
           "*Duplex None/Off: \"<</Duplex false>>setpagedevice\"\n"
           "*Duplex DuplexNoTumble/Long Edge: \"<</Duplex true/Tumble false>>setpagedevice\"\n"
           "*Duplex DuplexTumble/Short Edge: \"<</Duplex true/Tumble true>>setpagedevice\"\n"
           "*CloseUI: *Duplex\n";
    return ppd;
  }

  // The queue's jobs that are waiting or printing, or that have ended.
  static int Jobs(std::string_view queue, int which) {
    cups_job_t* jobs = nullptr;
    const std::string name(queue);
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.c_str(), 0, which);
    cupsFreeJobs(count, jobs);
    return std::max(count, 0);
  }

 private:
  static std::filesystem::path BackendConfig(const std::string& queue) {
    return std::filesystem::path(PdfBackendConfigFolder) / ("cups-pdf-" + queue + ".conf");
  }

  // Whether an AppArmor profile in force holds the PDF printer's backend,
  // as Debian's cups-daemon installs one: it may then read no settings but
  // the system's.
  static bool BackendConfined() {
    std::ifstream profiles{std::string(AppArmorProfiles)};
    const std::string confined = std::string(CupsPdfBackend) + " (enforce)";
    for (std::string line; std::getline(profiles, line);) {
      if (line == confined) return true;
    }
    return false;
  }

  static bool SchedulerAnswers() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 1000, nullptr);
    if (http == nullptr) return false;
    httpClose(http);
    return true;
  }

  void StartOwnScheduler() {
    folder_ = std::filesystem::temp_directory_path() / ("dz-cups-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    for (const char* sub : {"etc", "spool", "cache", "state", "tmp", "log"}) {
      std::filesystem::create_directories(folder_ / sub);
    }
    // The scheduler's filters run as its own user, who must reach the
    // folder and write temporary files.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                              std::filesystem::perms::group_exec |
                                              std::filesystem::perms::others_read |
                                              std::filesystem::perms::others_exec);
    std::filesystem::permissions(folder_ / "tmp", std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    const std::filesystem::path socket = folder_ / "cups.sock";
    std::ofstream(folder_ / "etc" / "cupsd.conf") << "Listen " << socket.string() << "\n"
                                                  << "LogLevel warn\n"
                                                     "Browsing No\n"
                                                     "ErrorPolicy abort-job\n"
                                                     "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                     "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                                     "  </Limit>\n</Policy>\n";
    std::ofstream files(folder_ / "etc" / "cups-files.conf");
    files << "ServerRoot " << (folder_ / "etc").string() << "\n"
          << "RequestRoot " << (folder_ / "spool").string() << "\n"
          << "CacheDir " << (folder_ / "cache").string() << "\n"
          << "StateDir " << (folder_ / "state").string() << "\n"
          << "TempDir " << (folder_ / "tmp").string() << "\n"
          << "ErrorLog " << (folder_ / "log" / "error_log").string() << "\n"
          << "AccessLog " << (folder_ / "log" / "access_log").string() << "\n"
          << "PageLog " << (folder_ / "log" / "page_log").string() << "\n"
          << "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n";
    files.close();
    if (!scheduler_.Start(std::vector<std::string>{std::string(CupsdProgram), "-f", "-c",
                                                   (folder_ / "etc" / "cupsd.conf").string(), "-s",
                                                   (folder_ / "etc" / "cups-files.conf").string()})) {
      error_ = "cupsd could not be started";
      return;
    }
    ::setenv("CUPS_SERVER", socket.c_str(), 1);
    cupsSetServer(socket.c_str());
    // Long enough for a loaded machine; a scheduler that answers ends it.
    const auto end = std::chrono::steady_clock::now() + SchedulerStartLimit;
    while (!SchedulerAnswers() && std::chrono::steady_clock::now() < end) {
      if (!scheduler_.Running()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!SchedulerAnswers()) {
      error_ = "cupsd did not start; see " + (folder_ / "log" / "error_log").string();
      scheduler_.Stop();
    }
  }

  std::string skipReason_;
  std::string error_;
  std::filesystem::path folder_;  // of a scheduler started here
  ChildProgram scheduler_;
  std::vector<std::string> queues_;
};

}  // namespace platform::testing

// Skips the test where no scheduler can run; fails it where one should
// have started and did not.
#define DZ_REQUIRE_CUPS(server)                                             \
  if (!(server).SkipReason().empty()) GTEST_SKIP() << (server).SkipReason(); \
  ASSERT_TRUE((server).Error().empty()) << (server).Error()
