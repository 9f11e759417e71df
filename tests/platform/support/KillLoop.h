#pragma once
// Writers killed at random moments: a write runs in a child process that is
// sent SIGKILL somewhere within the time a write takes, over and over, and
// after each round the test judges what the child left on the disk.
//
// The number of writers to kill is DZ_KILL_LOOP_COUNT from the environment,
// so that a long run can be asked for by hand; the suite's default keeps it
// short.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

namespace file_testing {

inline int KillLoopKills(int suiteDefault) {
  const char* text = std::getenv("DZ_KILL_LOOP_COUNT");
  if (text == nullptr || *text == '\0') return suiteDefault;
  return std::max(1, std::atoi(text));
}

struct KillLoopTally {
  int Killed = 0;    // rounds in which the writer was killed before it ended
  int Finished = 0;  // rounds in which it ended first
};

// Runs `write` (the round's number as argument) in a child until `kills`
// children were killed before their write ended (or four times as many
// rounds have run). Each child is killed after a random delay, counted from
// the moment it starts to write, of up to a little more than a whole write
// takes; `judge` then looks at the disk (the round's number and whether the
// write ended by itself). Three rounds numbered -1 to -3 run first without a
// kill, to time a write. A child whose write fails or throws is a failure
// of the test.
inline KillLoopTally RunKillLoop(int kills, const std::function<void(int)>& write,
                                 const std::function<void(int, bool)>& judge) {
  using Clock = std::chrono::steady_clock;
  // The child says when it starts to write, so that the kills fall on the
  // write and not on the making of the process.
  const auto startChild = [&](int round) {
    int started[2];
    if (::pipe(started) != 0) return pid_t{-1};
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(started[0]);
      static_cast<void>(::write(started[1], "s", 1));
      try {
        write(round);
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    ::close(started[1]);
    char byte = 0;
    while (child > 0 && ::read(started[0], &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(started[0]);
    return child;
  };
  const auto reap = [](pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  };

  // How long a write takes here, from its start to the end of its process.
  Clock::duration whole{};
  constexpr int calibrationRounds = 3;
  for (int i = 0; i < calibrationRounds; ++i) {
    const pid_t child = startChild(-1 - i);
    const auto start = Clock::now();
    if (child < 0) ADD_FAILURE() << "fork failed";
    if (child <= 0) return {};
    const int status = reap(child);
    whole += Clock::now() - start;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write that was not killed failed";
    judge(-1 - i, true);
  }
  const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(whole / calibrationRounds * 6 / 5);

  std::mt19937 random(20240105);
  std::uniform_int_distribution<long long> delay(0, std::max<long long>(1, longest.count()));
  KillLoopTally tally;
  for (int round = 0; tally.Killed < kills && round < 4 * kills; ++round) {
    const pid_t child = startChild(round);
    if (child < 0) {
      ADD_FAILURE() << "fork failed";
      return tally;
    }
    const auto wait = std::chrono::microseconds(delay(random));
    if (wait.count() > 0) std::this_thread::sleep_for(wait);
    ::kill(child, SIGKILL);
    const int status = reap(child);
    const bool finished = WIFEXITED(status);
    if (finished) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << "round " << round << ": the write failed";
      ++tally.Finished;
    } else {
      ++tally.Killed;
    }
    judge(round, finished);
    if (::testing::Test::HasFailure()) break;
  }
  return tally;
}

// A kill loop over one file that every round writes anew: after each round
// the file holds, whole, either what it held before the round or
// `version(round)`, the bytes the round's write makes (which it must hold
// when the write ended by itself). `afterRound`, when given, may set the
// file up for the next round. Prints how many writers were killed and how
// many of them left a temporary beside the file.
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
  const KillLoopTally tally = RunKillLoop(kills, write, [&](int round, bool finished) {
    const std::string now = bytes();
    const std::string made = version(round);
    EXPECT_TRUE(now == previous || now == made) << "round " << round << ": " << now.size() << " bytes";
    if (finished) {
      EXPECT_EQ(now, made) << "round " << round;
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
  EXPECT_EQ(tally.Killed, kills);
  std::cout << "killed " << tally.Killed << " writers (" << temporariesLeft << " left a temporary), "
            << tally.Finished << " finished first\n";
  return tally;
}

}  // namespace file_testing
