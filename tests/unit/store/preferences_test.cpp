/*
 * Checks the typed key-value store against real files on disk: round trips, defaults, ordering,
 * batches, flushing, permissions and recovery from damage. The fixture offers one path in a
 * temporary folder, and open_store may be called on it again, either after the first handle has
 * closed, to prove that values came from the file, or beside it, to see what another connection
 * sees. Handles close when they leave scope, so inner braces end one session before the next
 * begins.
 */
#include "platform/store/preferences.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "support/folder/temp_folder.h"

using platform::store::Preferences;
using Kind = Preferences::Kind;
using test_support::TempFolder;

namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  // Uses EXPECT because ASSERT cannot return from a function with a result; after a failed open
  // the caller still receives the null pointer.
  std::unique_ptr<Preferences> open_store() {
    auto store = Preferences::open(path);
    EXPECT_TRUE(store);
    return store;
  }

  TempFolder temp;
  // Built from temp, so it must stay declared after it: members are initialised in declaration
  // order.
  std::string path = temp.file("preferences.db");
};

}  // namespace

TEST_F(PreferencesTest, ValuesOfEveryKindSurviveReopening) {
  // The explicit length keeps all three bytes; without it the string would end at the NUL and hold
  // only "a".
  const std::string text_with_nul("a\0b", 3);
  // Would end a quoted text and run as SQL if keys were pasted into statements, so it has to come
  // back as an ordinary key.
  const std::string hostile_key = "x'); DROP TABLE preferences; --";
  {
    auto store = open_store();
    store->set_string("nomeLivro", "Inglês Básico — ação");
    store->set_string("vazio", "");
    store->set_string("nul", text_with_nul);
    store->set_string(hostile_key, "still a key");
    store->set_integer("max", std::numeric_limits<std::int32_t>::max());
    store->set_integer("min", std::numeric_limits<std::int32_t>::min());
    store->set_real("Volume", 0.1f);
    // Compared later by its sign bit, since -0.0f == 0.0f would hide a lost sign; NaN likewise
    // needs isnan because it is not equal to itself.
    store->set_real("negative zero", -0.0f);
    store->set_real("infinite", std::numeric_limits<float>::infinity());
    store->set_real("tiny", std::numeric_limits<float>::denorm_min());
    store->set_real("nan", std::numeric_limits<float>::quiet_NaN());
  }
  auto store = open_store();
  EXPECT_EQ("Inglês Básico — ação", store->string("nomeLivro"));
  // Asks has, because string also returns "" for a missing key.
  EXPECT_TRUE(store->has("vazio"));
  EXPECT_EQ(text_with_nul, store->string("nul"));
  EXPECT_EQ("still a key", store->string(hostile_key));
  EXPECT_EQ(std::numeric_limits<std::int32_t>::max(), store->integer("max"));
  EXPECT_EQ(std::numeric_limits<std::int32_t>::min(), store->integer("min"));
  EXPECT_EQ(0.1f, store->real("Volume"));
  EXPECT_TRUE(std::signbit(store->real("negative zero")));
  EXPECT_EQ(std::numeric_limits<float>::infinity(), store->real("infinite"));
  EXPECT_EQ(std::numeric_limits<float>::denorm_min(), store->real("tiny"));
  EXPECT_TRUE(std::isnan(store->real("nan")));
}

TEST_F(PreferencesTest, MissingKeysAndKeysOfAnotherKindReadAsDefaults) {
  auto store = open_store();
  EXPECT_FALSE(store->has("CaminhoEscolhido"));
  EXPECT_EQ("", store->string("CaminhoEscolhido"));
  EXPECT_EQ(0, store->integer("ModoOnLine"));
  EXPECT_EQ(0.0f, store->real("Volume"));

  // One key is rewritten as text, integer and real in turn: the last write replaces both value and
  // kind, and the getters do not convert between kinds.
  store->set_string("k", "12");
  EXPECT_EQ(0, store->integer("k")) << "a text that looks like a number is still text";
  EXPECT_EQ(0.0f, store->real("k"));
  store->set_integer("k", 7);
  EXPECT_EQ("", store->string("k"));
  EXPECT_EQ(7, store->integer("k"));
  EXPECT_EQ(0.0f, store->real("k"));
  store->set_real("k", 2.5f);
  EXPECT_EQ(0, store->integer("k"));
  EXPECT_EQ(2.5f, store->real("k"));
  EXPECT_TRUE(store->has("k"));
}

TEST_F(PreferencesTest, EntriesAreSortedByKeyWithTheirKindAndValue) {
  auto store = open_store();
  store->set_string("b", "texto");
  store->set_integer("Dow_10", -3);
  store->set_real("a", 0.5f);
  store->set_integer("Dow_9", 1);
  store->set_real("c", 0.1f);
  // Order is by byte, not by number or alphabet: '1' sorts before '9', so Dow_10 precedes Dow_9,
  // and capital D (68) precedes a (97). The real 0.1f must print in its short form, not as the
  // widened 0.10000000149.
  const std::vector<Preferences::Entry> expected = {
      {"Dow_10", Kind::Integer, "-3"},
      {"Dow_9", Kind::Integer, "1"},
      {"a", Kind::Real, "0.5"},
      {"b", Kind::Text, "texto"},
      {"c", Kind::Real, "0.1"},
  };
  EXPECT_EQ(expected, store->entries());
}

TEST_F(PreferencesTest, ABatchIsOneTransactionSeenByOthersOnlyWhenItCommits) {
  auto store = open_store();
  auto other = open_store();
  bool unseen_inside = true;
  EXPECT_TRUE(store->batch([&] {
    for (int n = 0; n <= 100; ++n) store->set_integer("Dow_" + std::to_string(n), n);
    EXPECT_EQ(100, store->integer("Dow_100")) << "the batch reads its own writes";
    // Read through the second handle while the transaction is still open; checking the first and
    // the last key would reveal a partial commit.
    unseen_inside = !other->has("Dow_0") && !other->has("Dow_100");
    store->batch([&] { store->set_string("nested", "joins"); });
  }));
  EXPECT_TRUE(unseen_inside);
  EXPECT_EQ(0, other->integer("Dow_0"));
  EXPECT_EQ(100, other->integer("Dow_100"));
  EXPECT_EQ("joins", other->string("nested"));
  EXPECT_EQ(102u, other->entries().size());
}

TEST_F(PreferencesTest, AnExceptionInABatchKeepsNoneOfItsWrites) {
  auto store = open_store();
  store->set_integer("before", 1);
  EXPECT_THROW(store->batch([&] {
    store->set_integer("before", 2);
    store->set_integer("inside", 1);
    throw std::runtime_error("screen failed");
  }),
               std::runtime_error);
  EXPECT_EQ(1, store->integer("before"));
  EXPECT_FALSE(store->has("inside"));
  store->set_integer("after", 1);
  EXPECT_EQ(1, open_store()->integer("after")) << "writes after the rollback commit again";
}

TEST_F(PreferencesTest, FlushPutsEveryWriteIntoTheDatabaseFileItself) {
  auto store = open_store();
  store->set_string("Save", "{\"a\":1}");
  store->flush();
  // A copy of the main file alone, without its write-ahead log, holds the value.
  const std::string copy = temp.file("copy.db");
  // The store is still open, so it is flush, not closing, that must have moved the value into this
  // file.
  std::filesystem::copy_file(path, copy);
  auto copied = Preferences::open(copy);
  ASSERT_TRUE(copied);
  EXPECT_EQ("{\"a\":1}", copied->string("Save"));
}

// The store holds the administrator password's hash: it and its log and shared memory are the
// owner's alone, whatever the umask.
TEST_F(PreferencesTest, StoreFilesAreTheOwnersAlone) {
  // With no bits masked, the 0600 has to come from the store itself; the old mask returns straight
  // after the open so that later files are unaffected.
  const mode_t old_umask = ::umask(0);
  auto store = open_store();
  ::umask(old_umask);
  ASSERT_TRUE(store->set_string("SenhaAdm", "hash"));
  for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
  }
}

TEST_F(PreferencesTest, OpenFailsWithoutCrashingOnAMissingFolderOrAForeignFile) {
  EXPECT_FALSE(Preferences::open(temp.file("no/such/folder/preferences.db")));
  std::ofstream(temp.file("garbage.db")) << std::string(8192, 'x');
  std::string damage;
  EXPECT_FALSE(Preferences::open(temp.file("garbage.db"), Preferences::OnDamage::Refuse, &damage));
  EXPECT_NE(damage, "");
  EXPECT_FALSE(Preferences::open(temp.path())) << "a folder is not a store";
}

// A store whose pages were damaged on the disk: found at open, kept aside, and every key that
// can still be read carried into a new store, which opens sound the next time.
TEST_F(PreferencesTest, DamagedStoreIsKeptAsideAndWhatCanBeReadIsRecovered) {
  constexpr int kKeys = 3000;  // many pages, so that one damaged page loses only some keys
  {
    auto store = open_store();
    store->batch([&] {
      for (int i = 0; i < kKeys; ++i) store->set_string("VERSAOA" + std::to_string(i), std::string(40, 'v'));
    });
    store->set_string("SenhaAdm", "$argon2id$v=19$m=65536,t=2,p=1$sal$hash");
    store->flush();
  }
  const auto size = std::filesystem::file_size(path);
  ASSERT_GT(size, 40u * 4096);
  {  // a page in the middle of the file becomes noise
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Integer division rounds down to the start of a page: a file of 409600 bytes has 100 pages,
    // so the noise would begin at page 50, offset 204800, and cover that page exactly.
    file.seekp(static_cast<std::streamoff>(size / 4096 / 2 * 4096));
    file << std::string(4096, '\x5a');
  }
  // Taken before any reopening, since recovery puts a new store at this path; the later comparison
  // also shows that Refuse left the bytes as they were.
  const std::vector<char> damaged_bytes = [&] {
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), {});
  }();

  std::string damage;
  EXPECT_FALSE(Preferences::open(path, Preferences::OnDamage::Refuse, &damage));
  EXPECT_NE(damage, "");
  {
    auto store = open_store();
    ASSERT_TRUE(store);
    EXPECT_NE(store->damage(), "");
    EXPECT_EQ(store->string("SenhaAdm"), "$argon2id$v=19$m=65536,t=2,p=1$sal$hash");
    const std::size_t recovered = store->entries().size();
    EXPECT_GT(recovered, kKeys * 9u / 10);
    // 3001 keys were written, counting SenhaAdm, so fewer than 3001 means that at least one was
    // lost; the bound above demands more than 2700.
    EXPECT_LT(recovered, kKeys + 1u);  // the damaged page's keys are gone
    EXPECT_TRUE(store->set_string("depois", "1"));
  }
  std::ifstream aside(path + "_corrompido", std::ios::binary);
  EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(aside), {}), damaged_bytes);
  auto again = open_store();
  EXPECT_EQ(again->damage(), "") << "told once";
  EXPECT_EQ(again->string("depois"), "1");
}
