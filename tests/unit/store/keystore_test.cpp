// The credential key in a real desktop keystore: gnome-keyring on a private D-Bus session of the
// test's own (no service activation, so nothing else starts), unlocked with a test password.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/store/credentials.h"
#include "platform/store/keystore.h"
#include "support/folder/temp_folder.h"

extern char** environ;

using platform::store::CredentialStore;
using KeyPlace = CredentialStore::KeyPlace;
using test_support::TempFolder;
namespace files = platform::files;

namespace {

constexpr const char* kBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>)";

bool installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A session bus of the test's own; the test process talks to it from its first D-Bus call on.
class PrivateBus {
 public:
  explicit PrivateBus(const TempFolder& temp) {
    const std::string config = temp.file("bus.conf");
    std::ofstream(config) << kBusConfig;
    FILE* out = ::popen(("dbus-daemon --fork --print-address=1 --print-pid=1 --config-file=" + config).c_str(), "r");
    if (out == nullptr) return;
    char address[512] = {}, pid[32] = {};
    if (std::fgets(address, sizeof address, out) && std::fgets(pid, sizeof pid, out)) {
      address_ = address;
      address_.pop_back();
      pid_ = std::atoi(pid);
    }
    ::pclose(out);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
  }
  ~PrivateBus() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  bool up() const { return pid_ > 0 && !address_.empty(); }

 private:
  std::string address_;
  pid_t pid_ = 0;
};

// gnome-keyring's secret service on the private bus, its keyrings in the test's folder.
class Keyring {
 public:
  explicit Keyring(const TempFolder& temp) {
    const std::string home = temp.file("home"), run = temp.file("run");
    files::create_private_folder(home);
    files::create_private_folder(run);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    int input[2];
    if (::pipe(input) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("gnome-keyring-daemon"), const_cast<char*>("--foreground"),
                    const_cast<char*>("--unlock"), const_cast<char*>("--components=secrets"), nullptr};
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv, environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    if (::write(input[1], "pw", 2) != 2) pid_ = 0;
    ::close(input[1]);
  }
  ~Keyring() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  // Waits until the service answers on the bus (it claims its name a moment after starting).
  bool answers() const {
    for (int i = 0; pid_ > 0 && i < 200; ++i) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      if (platform::store::keystore::find("probe", deadline).answer != platform::store::keystore::Answer::NoAnswer) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void stop_answering() const { ::kill(pid_, SIGSTOP); }
  void answer_again() const { ::kill(pid_, SIGCONT); }

 private:
  pid_t pid_ = 0;
};

class KeystoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!installed("dbus-daemon") || !installed("gnome-keyring-daemon")) GTEST_SKIP() << "no dbus-daemon or gnome-keyring";
    // GLib keeps a process's first session bus for good: each test needs a process of its own,
    // as ctest runs them.
    static bool bus_used = false;
    if (std::exchange(bus_used, true)) GTEST_SKIP() << "run alone (ctest runs each test in its own process)";
    bus_ = std::make_unique<PrivateBus>(temp_);
    ASSERT_TRUE(bus_->up());
    observer_ = platform::log::add_observer([this](platform::log::Level, std::string_view line) {
      if (line.find("no keystore answered") != std::string_view::npos) ++fallback_lines_;
      EXPECT_EQ(line.find(password_), std::string_view::npos) << line;
    });
  }
  void TearDown() override {
    platform::log::remove_observer(observer_);
    keyring_.reset();
    bus_.reset();
  }
  void start_keyring() {
    keyring_ = std::make_unique<Keyring>(temp_);
    ASSERT_TRUE(keyring_->answers());
  }
  std::unique_ptr<CredentialStore> open(KeyPlace place = KeyPlace::Keystore) {
    auto store = CredentialStore::open(folder_, place);
    EXPECT_TRUE(store);
    return store;
  }
  std::string key_file() const { return folder_ + "/credentials.key"; }

  TempFolder temp_;
  std::string folder_ = temp_.file("data");
  const std::string password_ = "Segr3do-do-Professor";
  std::unique_ptr<PrivateBus> bus_;
  std::unique_ptr<Keyring> keyring_;
  int observer_ = 0;
  int fallback_lines_ = 0;
};

TEST_F(KeystoreTest, TheKeyLivesInTheKeystoreAndAnOldKeyFileMovesIntoIt) {
  start_keyring();
  ASSERT_TRUE(open(KeyPlace::File)->set_secret("senha", password_));
  ASSERT_TRUE(files::exists(key_file()));
  {
    auto store = open();
    EXPECT_EQ(store->key_place(), KeyPlace::Keystore);
    EXPECT_EQ(store->secret("senha"), password_);
  }
  EXPECT_FALSE(files::exists(key_file())) << "moved into the keystore";
  auto store = open();
  EXPECT_EQ(store->secret("senha"), password_) << "the keystore's key opens the sealed file";
  EXPECT_TRUE(store->set_secret("senha", "novo"));
  EXPECT_FALSE(files::exists(key_file()));
  EXPECT_EQ(fallback_lines_, 0);
}

// No secret service on the bus, or one that stops answering: the key file serves, in time.
TEST_F(KeystoreTest, WithoutAnAnsweringKeystoreTheKeyFileServes) {
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "keystore stopped" : "no keystore");
    files::remove_all(folder_);
    if (stopped) {
      start_keyring();
      keyring_->stop_answering();
    }
    {
      auto store = open();
      EXPECT_EQ(store->key_place(), KeyPlace::File);
      ASSERT_TRUE(store->set_secret("senha", password_));
    }
    EXPECT_TRUE(files::exists(key_file()));
    EXPECT_EQ(open()->secret("senha"), password_);
    EXPECT_LE(fallback_lines_, 1) << "said once";
  }
  // Back again, the keystore takes the key file's key and the secrets stay readable.
  keyring_->answer_again();
  auto store = open();
  EXPECT_EQ(store->key_place(), KeyPlace::Keystore);
  EXPECT_EQ(store->secret("senha"), password_);
  EXPECT_FALSE(files::exists(key_file()));
}

// At the end of the process: stop() waits for the call a keystore that stopped answering left
// behind, and no call starts after it, even with the keystore back.
TEST_F(KeystoreTest, AfterStopNoCallStartsEvenWithTheKeystoreBack) {
  namespace keystore = platform::store::keystore;
  start_keyring();
  keyring_->stop_answering();
  const auto soon = [] { return std::chrono::steady_clock::now() + std::chrono::milliseconds(100); };
  EXPECT_EQ(keystore::find("data", soon()).answer, keystore::Answer::NoAnswer);
  keyring_->answer_again();
  keystore::stop();
  EXPECT_EQ(keystore::find("data", soon() + std::chrono::seconds(30)).answer, keystore::Answer::NoAnswer);
  EXPECT_FALSE(keystore::store("data", "chave", soon() + std::chrono::seconds(30)));
}

}  // namespace
