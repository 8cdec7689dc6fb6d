// The system's own settings: its servers, select key, sites and timings, each key's form.

#include "core/ajustes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using core::Ajustes;
using platform::ServerAddress;

// A record with nothing applied must be usable as it stands, with local servers and a 30-second
// stall limit. Here apply answers with an error text when it refuses a value and with an empty
// optional when it takes it, which is why success is checked with EXPECT_FALSE.
TEST(Ajustes, DefaultsAreTheDemosAndValid) {
  Ajustes a;
  EXPECT_EQ("127.0.0.1:8443", a.production_server.authority());
  EXPECT_EQ("127.0.0.1:8080", a.video_server.authority());
  EXPECT_EQ("https://127.0.0.1:8443/probe", a.probe_address);
  EXPECT_EQ("https://www.orlan.com.br/recuperar-senha", a.recovery_site);
  EXPECT_EQ("https://plataforma.orlan.com.br", a.platform_site);
  EXPECT_EQ(30, a.video_stall_seconds);
  EXPECT_EQ(core::kDemoSelectKey, a.select_key);
  // The demo key passes the check a configured key must pass.
  EXPECT_FALSE(Ajustes().apply("select_key", a.select_key));
}

// The default port depends on the key: "escola.example" becomes port 175 for production_server,
// while "videos.example" becomes port 80 for video_server. Keys may be spelled with hyphens or
// underscores.
TEST(Ajustes, ServerAddressesTakeAnOptionalPortWithTheirOwnDefault) {
  struct Case {
    const char* key;
    const char* text;
    ServerAddress expected;
  };
  // An IPv6 host needs its brackets, because its own colons would otherwise run into the port's;
  // the stored host drops them, so "[::1]:9000" gives host "::1" and port 9000.
  const Case cases[] = {
      {"production_server", "escola.example", {"escola.example", 175}},
      {"production_server", "127.0.0.1:8443", {"127.0.0.1", 8443}},
      {"production-server", "[::1]:9000", {"::1", 9000}},
      {"production_server", "[::1]", {"::1", 175}},
      {"video_server", "videos.example", {"videos.example", 80}},
      {"video_server", "videos.example:8080", {"videos.example", 8080}},
  };
  for (const Case& c : cases) {
    Ajustes a;
    ASSERT_FALSE(a.apply(c.key, c.text)) << c.text;
    // The key is wrapped in std::string so that texts are compared, not pointers;
    // "production-server" falls to the other branch, which is the right field for it.
    const ServerAddress& got = std::string(c.key) == "video_server" ? a.video_server : a.production_server;
    EXPECT_EQ(c.expected, got) << c.text;
  }
  Ajustes v6;
  ASSERT_FALSE(v6.apply("production_server", "[::1]:9000"));
  // Writing the address out puts the brackets back, so the text can be applied again.
  EXPECT_EQ("[::1]:9000", v6.production_server.authority());
}

// Accepted texts are stored unchanged, upper-case scheme and fragment included. 86400 is the
// largest stall time taken: the next test refuses 86401.
TEST(Ajustes, AddressesSitesAndTimingsAreTakenAsGiven) {
  Ajustes a;
  ASSERT_FALSE(a.apply("probe_address", "HTTPS://probe.example/#top"));
  ASSERT_FALSE(a.apply("recovery-site", "https://escola.example/senha"));
  ASSERT_FALSE(a.apply("platform_site", "https://plataforma.example"));
  ASSERT_FALSE(a.apply("video_stall_seconds", "86400"));
  EXPECT_EQ("HTTPS://probe.example/#top", a.probe_address);
  EXPECT_EQ("https://escola.example/senha", a.recovery_site);
  EXPECT_EQ("https://plataforma.example", a.platform_site);
  EXPECT_EQ(86400, a.video_stall_seconds);
}

TEST(Ajustes, BadValuesAndThePlatformsKeysAreRefusedAndChangeNothing) {
  // Ports must lie in 1 to 65535 with nothing after the digits, so both "host:0" and "host:80x"
  // fail.
  const std::pair<const char*, const char*> cases[] = {
      {"production_server", ""},
      {"production_server", "host:"},
      {"production_server", "host:0"},
      {"production_server", "host:65536"},
      {"production_server", "host:80x"},
      {"production_server", "evil.example/path?x="},
      {"production_server", "user@host"},
      {"production_server", "::1"},
      {"video_server", "[::1"},
      {"probe_address", "http://plain.example/"},
      {"probe_address", "https://"},
      {"recovery_site", ""},
      {"select_key", "short"},
      {"select_key", "estanteDemoSelectKey0123456789ABCDEFGHIJKLMNOPQRS!"},
      {"video_stall_seconds", "0"},
      {"video_stall_seconds", "86401"},
      {"video_stall_seconds", "30s"},
      // The platform's keys belong to its own record.
      {"data_folder", "/tmp/dados"},
      {"audio_output", "null"},
  };
  for (auto [key, value] : cases) {
    Ajustes a;
    // A key other than the default is set first, so that a refusal which put the default back
    // would show.
    a.select_key = "K1e2y3K4e5y6K7e8y9K0abcdefghijABCDEFGHIJklmnopqrst";
    const Ajustes before = a;
    EXPECT_TRUE(a.apply(key, value)) << key << " = " << value;
    EXPECT_EQ(before.describe_safe(), a.describe_safe()) << key << " = " << value;
    // The description hides the select key, so comparing descriptions cannot reveal a change to
    // it; the field is compared on its own.
    EXPECT_EQ(before.select_key, a.select_key) << key << " = " << value;
  }
  EXPECT_EQ("unknown setting \"audio-output\"", Ajustes().apply("audio-output", "null").value_or(""));
  EXPECT_TRUE(Ajustes::knows("select-key"));
  EXPECT_FALSE(Ajustes::knows("data_folder"));
}

TEST(Ajustes, DescriptionListsEverySettingButNeverTheSelectKey) {
  Ajustes a;
  const std::string key = "K1e2y3K4e5y6K7e8y9K0abcdefghijABCDEFGHIJklmnopqrst";
  ASSERT_FALSE(a.apply("select_key", key));
  EXPECT_EQ(key, a.select_key);
  const std::string text = a.describe_safe();
  EXPECT_EQ(std::string::npos, text.find(key));
  // The default key must stay out too, even when another one is in use.
  EXPECT_EQ(std::string::npos, text.find(core::kDemoSelectKey));
  EXPECT_NE(std::string::npos, text.find("select_key = (redacted)"));
  EXPECT_NE(std::string::npos, text.find("production_server = 127.0.0.1:8443"));
  EXPECT_NE(std::string::npos, text.find("video_stall_seconds = 30"));

  // A refused key does not come back in the error either.
  const std::string almost = key.substr(0, 49) + "!";
  auto error = a.apply("select_key", almost);
  // Stops the test here if nothing was refused, since the next line reads through the optional.
  ASSERT_TRUE(error);
  // Looks for the first 20 characters, so an error quoting just part of the refused key is also
  // caught.
  EXPECT_EQ(std::string::npos, error->find(almost.substr(0, 20)));
}

}  // namespace
