// A write that has returned survives the process being killed at any moment, and the store
// always opens again. A child process writes and reports each returned write over a pipe; the
// parent kills it with SIGKILL at a random moment and checks every reported write.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "platform/store/preferences.h"
#include "support/folder/temp_folder.h"

using platform::store::Preferences;
using test_support::TempFolder;

namespace {

std::string key_of(int step) { return "passo" + std::to_string(step); }
std::string text_of(int step) { return std::string(100 + step % 1900, static_cast<char>('a' + step % 26)); }

// One step writes in one of three ways, so kills land inside single writes, long texts (which
// push the write-ahead log through checkpoints) and batches.
bool write_step(Preferences& store, int step) {
  switch (step % 3) {
    case 0: return store.set_integer(key_of(step), step);
    case 1: return store.set_string(key_of(step), text_of(step));
    default:
      return store.batch([&] {
        for (int j = 0; j < 10; ++j) store.set_integer(key_of(step) + "_" + std::to_string(j), step);
      });
  }
}

::testing::AssertionResult step_is_stored(const Preferences& store, int step) {
  bool stored = false;
  switch (step % 3) {
    case 0: stored = store.integer(key_of(step)) == step; break;
    case 1: stored = store.string(key_of(step)) == text_of(step); break;
    default:
      stored = true;
      for (int j = 0; j < 10; ++j) stored = stored && store.integer(key_of(step) + "_" + std::to_string(j)) == step;
  }
  if (stored) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "reported step " << step << " is missing";
}

[[noreturn]] void write_until_killed(const std::string& path, int report, int first_step) {
  auto store = Preferences::open(path);
  if (!store) _exit(3);
  for (int step = first_step;; ++step) {
    if (!write_step(*store, step) || !store->set_integer("ultimo", step)) _exit(4);
    if (write(report, &step, sizeof step) != sizeof step) _exit(5);
  }
}

std::vector<int> read_reports(int report) {
  std::vector<int> steps;
  int step = 0;
  while (read(report, &step, sizeof step) == sizeof step) steps.push_back(step);
  return steps;
}

}  // namespace

TEST(PreferencesCrash, EveryReportedWriteSurvivesSigkill) {
  TempFolder temp;
  const std::string path = temp.file("preferences.db");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  std::vector<int> reported;
  int next_step = 0;
  for (int round = 0; round < 30; ++round) {
    int pipe_ends[2];
    ASSERT_EQ(0, pipe(pipe_ends));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_ends[0]);
      write_until_killed(path, pipe_ends[1], next_step);
    }
    close(pipe_ends[1]);

    // Most rounds let the child write for a while; some kill it while it opens the store.
    std::vector<int> steps;
    if (round % 5 != 4) {
      int first = 0;
      if (read(pipe_ends[0], &first, sizeof first) == sizeof first) steps.push_back(first);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    for (int step : read_reports(pipe_ends[0])) steps.push_back(step);
    close(pipe_ends[0]);

    auto store = Preferences::open(path);
    ASSERT_TRUE(store) << "round " << round;
    reported.insert(reported.end(), steps.begin(), steps.end());
    for (int step : reported) ASSERT_TRUE(step_is_stored(*store, step)) << "round " << round;
    if (!steps.empty()) {
      EXPECT_GE(store->integer("ultimo"), steps.back());
      next_step = steps.back() + 1;
    }
  }
  EXPECT_GT(reported.size(), 30u) << "the rounds should have let the writer report many writes";
}
