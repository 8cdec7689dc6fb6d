// The administrator password's hashed form, its check, and the launch conversion of passwords
// that earlier versions kept in clear text, on a real preference store and credential store.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "log/log_lines.h"
#include "platform/host/log.h"
#include "platform/store/credentials.h"
#include "platform/store/preferences.h"
#include "service/password_migration.h"
#include "service/senha_adm.h"
#include "support/folder/temp_folder.h"

namespace {

namespace fs = std::filesystem;


using test_support::LogLines;

// The cost is set through a free function and outlasts the test object, so TearDown puts the
// interactive level back for tests that run later in the same process. The minimum keeps the many
// hashes made here quick.
class AdminPassword : public ::testing::Test {
 protected:
  void SetUp() override { service::define_custo_hash(service::CustoHash::Minimo); }
  void TearDown() override { service::define_custo_hash(service::CustoHash::Interativo); }
};

// Hashing one password twice must give two different texts, yet both must accept it: the check has
// to take the salt from the stored text.
TEST_F(AdminPassword, HashCarriesTheMarkerAndASaltOfItsOwn) {
  std::string a = service::gera_hash_senha("prova 123");
  std::string b = service::gera_hash_senha("prova 123");
  EXPECT_TRUE(service::tem_marcador(a));
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find("prova"), std::string::npos);
  EXPECT_TRUE(service::confere_senha("prova 123", a));
  EXPECT_TRUE(service::confere_senha("prova 123", b));
}

// A refusal is a plain false in each row, including the last, whose stored text starts like an
// argon2id hash but carries no parameters.
TEST_F(AdminPassword, Check) {
  const std::string guardada = service::gera_hash_senha("çá & #1");
  struct Case {
    std::string digitada, guardada;
    bool aceita;
  } cases[] = {
      {"çá & #1", guardada, true},
      {"ca & #1", guardada, false},   // wrong
      {"çá & #1 ", guardada, false},  // one space more
      {"", guardada, false},          // empty entry
      {"çá & #1", "", false},         // none set
      {"çá & #1", "çá & #1", false},  // clear text: never compared as such
      {"x", "$argon2id$garbled", false},
  };
  for (const Case& c : cases) EXPECT_EQ(service::confere_senha(c.digitada, c.guardada), c.aceita) << c.digitada;
}

// This is a plain TEST outside the fixture, so nothing lowers the cost first. In the encoded hash
// m counts KiB, so 65536 is 64 MiB, and t=2 means two passes.
TEST(AdminPasswordCost, TheApplicationHashesWithTheInteractiveLimits) {
  std::string hash = service::gera_hash_senha("senha");
  EXPECT_NE(hash.find("m=65536,t=2"), std::string::npos) << hash;
}

class Conversion : public AdminPassword {
 protected:
  void SetUp() override {
    // This override hides the base SetUp, so the cheap hash cost has to be requested explicitly;
    // TearDown is inherited and still restores it.
    AdminPassword::SetUp();
    prefs = platform::store::Preferences::open(folder.path() + "/prefs.sqlite");
    credentials = platform::store::CredentialStore::open(folder.path());
    // A fatal failure in SetUp skips the test body, which is why the tests dereference both
    // pointers unchecked.
    ASSERT_TRUE(prefs && credentials);
  }
  // Members are destroyed in reverse order, so the folder must stay declared before the two stores
  // that keep their files in it.
  test_support::TempFolder folder;
  std::unique_ptr<platform::store::Preferences> prefs;
  std::unique_ptr<platform::store::CredentialStore> credentials;
  LogLines log;
};

// The two passwords take different routes. "senha" moves to the credential store, where it can be
// read back, and its preference then reads empty; "senha2" is replaced in place by a hash that can
// only be checked.
TEST_F(Conversion, ClearTextValuesOfEarlierVersionsAreConverted) {
  prefs->set_string("senha", "login & #ção");
  prefs->set_string("senha2", "adm 42");
  service::convert_stored_passwords(*prefs, credentials.get());

  EXPECT_EQ(prefs->string("senha"), "");
  EXPECT_EQ(credentials->secret("senha"), "login & #ção");
  std::string senha2 = prefs->string("senha2");
  EXPECT_TRUE(service::tem_marcador(senha2));
  EXPECT_TRUE(service::confere_senha("adm 42", senha2));
  // A second launch leaves everything as it is.
  service::convert_stored_passwords(*prefs, credentials.get());
  // Hashes are salted, so hashing again would change this text even for the same password;
  // equality shows the marked value was left alone.
  EXPECT_EQ(prefs->string("senha2"), senha2);
  EXPECT_EQ(credentials->secret("senha"), "login & #ção");
  EXPECT_FALSE(log.mention("login & #ção"));
  EXPECT_FALSE(log.mention("adm 42"));
  EXPECT_FALSE(log.mention(senha2));
}

TEST_F(Conversion, NothingStoredStaysNothing) {
  service::convert_stored_passwords(*prefs, credentials.get());
  EXPECT_EQ(prefs->string("senha2"), "");
  // The empty string above would also come back for a stored empty value, so has() is what shows
  // that no key was written.
  EXPECT_FALSE(prefs->has("senha2"));
  EXPECT_EQ(credentials->secret("senha"), "");
}

TEST_F(Conversion, WithoutACredentialStoreTheLoginPasswordStaysWhereItIs) {
  prefs->set_string("senha", "guardada");
  // With a null store there is nowhere to move the password, and clearing the preference would
  // lose it.
  service::convert_stored_passwords(*prefs, nullptr);
  EXPECT_EQ(prefs->string("senha"), "guardada");
  EXPECT_FALSE(log.mention("guardada"));
}

}  // namespace
