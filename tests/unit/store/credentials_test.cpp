/*
 * Secrets are written through one CredentialStore and read through another opened on the same
 * folder, so the values have to come from disk. Some tests change the modes or contents of the key
 * and sealed files between those two steps. The fixture gathers log lines throughout each test and
 * searches them in TearDown, so every test also checks that neither the password nor its key name
 * was logged.
 */
#include "platform/store/credentials.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "platform/host/files.h"
#include "platform/host/log.h"
#include "support/folder/temp_folder.h"

using platform::store::CredentialStore;
using test_support::TempFolder;
namespace files = platform::files;

namespace {

class CredentialsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With mask 022 a file created as 0666 ends up 0644, so a mode of 0600 must come from the
    // store and not from a strict mask in the environment.
    old_mask = umask(022);
    observer = platform::log::add_observer([this](platform::log::Level, std::string_view line) {
      log_lines.emplace_back(line);
    });
  }
  void TearDown() override {
    // The observer captures this fixture, so it has to be removed before the fixture is destroyed.
    platform::log::remove_observer(observer);
    umask(old_mask);
    for (const std::string& line : log_lines) {
      EXPECT_EQ(std::string::npos, line.find(password)) << line;
      EXPECT_EQ(std::string::npos, line.find("senha")) << line;
    }
  }

  // KeyPlace::File puts the key beside the sealed data, where the tests can inspect and damage it.
  // EXPECT is used because ASSERT cannot return from a non-void function.
  std::unique_ptr<CredentialStore> open_store() {
    auto store = CredentialStore::open(folder, CredentialStore::KeyPlace::File);
    EXPECT_TRUE(store);
    return store;
  }

  TempFolder temp;
  // Initialisers run in declaration order, so temp must stay above this line.
  std::string folder = temp.file("data");
  const std::string password = "Segr3do-do-Professor";
  std::vector<std::string> log_lines;
  int observer = 0;
  mode_t old_mask = 0;
};

void overwrite(const std::string& path, const std::string& content) {
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_TRUE(files::write_file(path, content, files::Access::OwnerOnly));
}

mode_t mode_of(const std::string& path) {
  // Zeroed first, so a failed stat gives mode 0, which cannot match 0600.
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

}  // namespace

TEST_F(CredentialsTest, SecretsSurviveReopeningAndCanBeErased) {
  {
    auto store = open_store();
    EXPECT_EQ("", store->secret("senha"));
    ASSERT_TRUE(store->set_secret("senha", password));
    // The explicit length 5 is needed because the text starts with a NUL, where a plain C string
    // would end.
    ASSERT_TRUE(store->set_secret("outra", std::string("\0bin\xff", 5)));
    EXPECT_EQ(password, store->secret("senha"));
  }
  auto store = open_store();
  EXPECT_EQ(password, store->secret("senha"));
  EXPECT_EQ(std::string("\0bin\xff", 5), store->secret("outra"));
  ASSERT_TRUE(store->erase("senha"));
  // Erasing an unknown key counts as success.
  EXPECT_TRUE(store->erase("never stored"));
  EXPECT_EQ("", open_store()->secret("senha"));
  EXPECT_EQ(std::string("\0bin\xff", 5), open_store()->secret("outra"));
}

TEST_F(CredentialsTest, FilesAreTheOwnersOnlyAndHoldNoClearText) {
  open_store()->set_secret("senha", password);
  const std::string key_file = folder + "/credentials.key";
  const std::string sealed_file = folder + "/credentials.sealed";
  EXPECT_EQ(0600u, mode_of(key_file));
  EXPECT_EQ(0600u, mode_of(sealed_file));
  // The fallback is the very text being searched for, so an unreadable file fails the check
  // instead of passing as one without clear text.
  EXPECT_EQ(std::string::npos, files::read_text(sealed_file).value_or(password).find(password));
  EXPECT_EQ(std::string::npos, files::read_text(sealed_file).value_or("senha").find("senha"));

  chmod(key_file.c_str(), 0644);
  chmod(sealed_file.c_str(), 0644);
  EXPECT_EQ(password, open_store()->secret("senha"));
  EXPECT_EQ(0600u, mode_of(key_file)) << "a widened file is narrowed again";
  EXPECT_EQ(0600u, mode_of(sealed_file));
}

TEST_F(CredentialsTest, DamagedFilesReadAsAnEmptyStoreThatWorksAgain) {
  const std::string key_file = folder + "/credentials.key";
  const std::string sealed_file = folder + "/credentials.sealed";
  const std::string other_folder = temp.file("other");
  struct Damage {
    const char* name;
    std::function<void()> apply;
  };
  const Damage damages[] = {
      {"one byte of the sealed file changed",
       [&] {
         std::string sealed = *files::read_text(sealed_file);
         // Flipping the lowest bit always changes the byte and keeps the file length, unlike the
         // truncated case.
         sealed[sealed.size() / 2] ^= 0x01;
         overwrite(sealed_file, sealed);
       }},
      {"sealed file truncated", [&] { overwrite(sealed_file, "short"); }},
      {"sealed file empty", [&] { overwrite(sealed_file, ""); }},
      {"key file garbled", [&] { overwrite(key_file, "not a key"); }},
      {"key of another store",
       [&] {
         CredentialStore::open(other_folder, CredentialStore::KeyPlace::File)->secret("");
         // This key is well formed but belongs to another store, so the sealed file itself stays
         // intact.
         overwrite(key_file, *files::read_text(other_folder + "/credentials.key"));
       }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Each damage starts from an empty folder, so leftovers of the previous one cannot affect it.
    files::remove_all(folder);
    ASSERT_TRUE(open_store()->set_secret("senha", password));
    damage.apply();
    auto store = open_store();
    ASSERT_TRUE(store);
    // Damage must not make open fail: the old secret reads as empty, and a new one must then
    // survive reopening.
    EXPECT_EQ("", store->secret("senha"));
    ASSERT_TRUE(store->set_secret("senha", "novo"));
    EXPECT_EQ("novo", open_store()->secret("senha"));
  }
}

TEST_F(CredentialsTest, OpenFailsWhenTheFolderCannotBeMade) {
  // A regular file blocks the folder twice: first at the requested path itself, then as the parent
  // of "below".
  std::ofstream(temp.file("file")) << "in the way";
  EXPECT_FALSE(CredentialStore::open(temp.file("file")));
  EXPECT_FALSE(CredentialStore::open(temp.file("file/below")));
}
