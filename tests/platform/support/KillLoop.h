#pragma once
// Writers killed at random moments: a write runs in a child process that is
// sent SIGKILL somewhere within the time a write takes, over and over, and
// after each round the test judges what the child left on the disk. A
// writer that ends before its kill comes is a round like any other: the
// test then judges the finished file. What the loop asserts is what it sees
// on the disk, never how many kills landed, which depends on the machine.
//
// The number of writers to kill is DZ_KILL_LOOP_COUNT from the environment,
// so that a long run can be asked for by hand; the suite's default keeps it
// short.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace file_testing {

inline int KillLoopKills(int suiteDefault) {
  const char* text = std::getenv("DZ_KILL_LOOP_COUNT");
  if (text == nullptr || *text == '\0') return suiteDefault;
  return std::max(1, std::atoi(text));
}

struct KillLoopTally {
  int Killed = 0;    // rounds in which the writer was killed before its write ended
  int Finished = 0;  // rounds in which the write ended first
  std::chrono::microseconds Write{};  // how long a write takes here (the median)
};

namespace kill_loop_detail {

using Clock = std::chrono::steady_clock;

// What a child tells over its pipe: when its write started and, once it
// has, when it ended, both on the machine's monotonic clock, which every
// process shares.
struct Report {
  std::int64_t Started = 0;
  std::int64_t Ended = 0;
};

inline bool ReadAll(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::read(fd, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

inline void WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = ::write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
}

inline std::int64_t Now() { return Clock::now().time_since_epoch().count(); }

template <class T>
T Median(std::vector<T> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// A child that runs one write; it reports its start before the write and
// its end after it, then exits at once (a failed or throwing write exits
// with 2).
class Writer {
 public:
  Writer(int round, const std::function<void(int)>& write) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(pipeEnds[0]);
      const std::int64_t started = Now();
      WriteAll(pipeEnds[1], &started, sizeof started);
      int status = 0;
      try {
        write(round);
      } catch (...) {
        status = 2;
      }
      const std::int64_t ended = Now();
      if (status == 0) WriteAll(pipeEnds[1], &ended, sizeof ended);
      ::_exit(status);
    }
    ::close(pipeEnds[1]);
    reports_ = pipeEnds[0];
    if (pid_ < 0 || !ReadAll(reports_, &report_.Started, sizeof report_.Started)) report_.Started = 0;
  }
  ~Writer() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      Reap();
    }
    if (reports_ >= 0) ::close(reports_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  bool Started() const { return pid_ > 0 && report_.Started != 0; }
  Clock::time_point StartedAt() const { return Clock::time_point(Clock::duration(report_.Started)); }
  void Kill() const { ::kill(pid_, SIGKILL); }

  // Waits for the child's end; answers whether its write ended (whatever
  // ended the process afterwards) and the process's wait status.
  bool Reap() {
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    return ReadAll(reports_, &report_.Ended, sizeof report_.Ended);
  }
  int Status() const { return status_; }
  Clock::duration WriteTime() const { return Clock::duration(report_.Ended - report_.Started); }

 private:
  pid_t pid_ = -1;
  int reports_ = -1;
  Report report_;
  int status_ = 0;
  bool reaped_ = false;
};

}  // namespace kill_loop_detail

// Runs `write` (the round's number as argument) in a child until `kills`
// children were killed before their write ended, or four times as many
// rounds have run. Each child is killed at a random moment within the time
// a write takes, counted from the start of its write; `judge` then looks at
// the disk (the round's number and whether the write ended before the
// kill). Three rounds numbered -1 to -3 run first without a kill, to time
// a write; the rounds a write ends before its kill time it again, and how
// late the kills come on a busy machine is taken off the next delays. A
// child whose write fails or throws is a failure of the test.
inline KillLoopTally RunKillLoop(int kills, const std::function<void(int)>& write,
                                 const std::function<void(int, bool)>& judge) {
  using kill_loop_detail::Clock;
  using kill_loop_detail::Median;
  using kill_loop_detail::Writer;

  std::vector<Clock::duration> writeTimes;
  constexpr int calibrationRounds = 3;
  for (int i = 0; i < calibrationRounds; ++i) {
    Writer writer(-1 - i, write);
    if (!writer.Started()) {
      ADD_FAILURE() << "the writer could not be started";
      return {};
    }
    const bool ended = writer.Reap();
    EXPECT_TRUE(ended && WIFEXITED(writer.Status()) && WEXITSTATUS(writer.Status()) == 0)
        << "a write that was not killed failed";
    if (!ended) return {};
    writeTimes.push_back(writer.WriteTime());
    judge(-1 - i, true);
  }

  std::mt19937 random(20240105);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  std::vector<Clock::duration> lateness{Clock::duration::zero()};
  KillLoopTally tally;
  for (int round = 0; tally.Killed < kills && round < 4 * kills; ++round) {
    Writer writer(round, write);
    if (!writer.Started()) {
      ADD_FAILURE() << "the writer could not be started";
      return tally;
    }
    const auto aim = std::chrono::duration_cast<Clock::duration>(Median(writeTimes) * share(random));
    const auto killAt = writer.StartedAt() + std::max(Clock::duration::zero(), aim - Median(lateness));
    std::this_thread::sleep_until(killAt);
    const auto killedAt = Clock::now();
    writer.Kill();
    lateness.push_back(killedAt - killAt);
    const bool ended = writer.Reap();
    if (ended) {
      EXPECT_FALSE(WIFEXITED(writer.Status()) && WEXITSTATUS(writer.Status()) != 0)
          << "round " << round << ": the write failed";
      writeTimes.push_back(writer.WriteTime());
      ++tally.Finished;
    } else {
      EXPECT_FALSE(WIFEXITED(writer.Status())) << "round " << round << ": the write failed";
      ++tally.Killed;
    }
    judge(round, ended);
    if (::testing::Test::HasFailure()) break;
  }
  tally.Write = std::chrono::duration_cast<std::chrono::microseconds>(Median(writeTimes));
  return tally;
}

// A kill loop over one file that every round writes anew: after each round
// the file holds, whole, either what it held before the round or
// `version(round)`, the bytes the round's write makes (which it must hold
// when the write ended). `afterRound`, when given, may set the file up for
// the next round. Prints how many writers were killed and how many of them
// left a temporary beside the file.
inline KillLoopTally RunKillLoopOverVersions(int kills, const std::filesystem::path& file,
                                             const std::function<void(int)>& write,
                                             const std::function<std::string(int)>& version,
                                             const std::function<void()>& afterRound = {}) {
  const auto bytes = [&file] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string temporaryPrefix = "." + file.filename().string() + ".~";
  std::string previous = bytes();
  int temporariesLeft = 0;
  const KillLoopTally tally = RunKillLoop(kills, write, [&](int round, bool ended) {
    const std::string now = bytes();
    const std::string made = version(round);
    EXPECT_TRUE(now == previous || now == made) << "round " << round << ": " << now.size() << " bytes";
    if (ended) {
      EXPECT_EQ(now, made) << "round " << round << ": the write ended";
    }
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
      if (entry.path().filename().string().starts_with(temporaryPrefix)) {
        ++temporariesLeft;
        break;
      }
    }
    if (afterRound) afterRound();
    previous = bytes();
  });
  std::cout << "killed " << tally.Killed << " writers (" << temporariesLeft << " left a temporary), "
            << tally.Finished << " ended first; a write takes " << tally.Write.count() << " us\n";
  return tally;
}

}  // namespace file_testing
