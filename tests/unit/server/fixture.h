#pragma once
// The server tests' fixture: a tiny content folder (small byte files stand in for tracks and
// videos) and a server on free loopback ports, with its own certificate authority.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "school-server/server.h"
#include "support/folder/temp_folder.h"
#include "unit/server/fetch.h"

namespace server_test {

namespace fs = std::filesystem;

using test_support::TempFolder;

// What the tiny content folder holds.
struct Tiny {
  static constexpr const char* kSelectKey = "Abc123Def456Ghi789Jkl012Mno345Pqr678Stu901Vwx234Yz";
  static constexpr const char* kAnaPassword = "senha & com espaço ç";
  static constexpr const char* kCoordinatorPayload =
      "101*O*Coordenação Teste*Escola Teste*1-2*coordenador@escola.teste";
  static constexpr const char* kAnaPayload = "102*P*Ana Paula*Escola Teste*1*ana@escola.teste";
  static constexpr const char* kVideoPrefix =
      "/restrita/orlan/pedagogico/conteudo_digital_orlan/mp4_zip/";
};

void write_tiny_content(const fs::path& folder);

// Deterministic bytes that differ with the seed.
std::string pattern(size_t size, int seed);
std::string read_file(const fs::path& path);
void write_file(const fs::path& path, const std::string& bytes);

// A suite whose tests share one server over one tiny content folder; faults are cleared before
// each test. The control requests are on.
class ServerSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override {
    ASSERT_TRUE(server_) << "the suite's server did not start";
    server().faults().clear();
  }

  static school_server::SchoolServer& server();
  static fs::path content();
  static std::string https(const std::string& path);
  static std::string http(const std::string& path);
  // Trusts the suite's certificate authority.
  static FetchOptions tls();
  static Fetched get(const std::string& url) { return fetch(url, tls()); }
  // Sets a fault through the server's own table.
  static void set_fault(const std::string& spec);

 private:
  static std::unique_ptr<TempFolder> folder_;
  static std::unique_ptr<school_server::SchoolServer> server_;
};

}  // namespace server_test
