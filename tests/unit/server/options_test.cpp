// The command line of school-server.

#include "school-server/options.h"

#include <gmock/gmock.h>

namespace school_server {
namespace {

using ::testing::HasSubstr;

// Values may follow a flag as the next argument or after "=", and the two forms can be mixed on
// one line. Port 0 must be accepted, since it asks for any free port.
TEST(CommandLine, ReadsEveryFlagInBothForms) {
  std::string error;
  auto line = parse_command_line(
      {"--content", "/c", "--bind=0.0.0.0", "--https-port", "0", "--http-port=9090", "--cert",
       "/c/s.pem", "--key=/c/s.key", "--select-key", "K", "--fault", "archive:reset:10",
       "--fault=books:no-brace", "--control", "--quiet"},
      &error);
  ASSERT_TRUE(line) << error;
  const ServerOptions& o = line->options;
  EXPECT_EQ(line->action, Action::Serve);
  EXPECT_EQ(o.content, "/c");
  EXPECT_EQ(o.bind, "0.0.0.0");
  EXPECT_EQ(o.https_port, 0);
  EXPECT_EQ(o.http_port, 9090);
  EXPECT_EQ(o.certificate, "/c/s.pem");
  EXPECT_EQ(o.key, "/c/s.key");
  EXPECT_EQ(o.select_key, "K");
  ASSERT_EQ(o.faults.size(), 2u);
  // --fault may be repeated; the faults are kept in the order given.
  EXPECT_EQ(describe(o.faults[1]), "books:no-brace");
  EXPECT_TRUE(o.control);
  EXPECT_TRUE(o.quiet);
}

// With just a content folder, the server can be reached from the same machine alone and takes no
// control requests.
TEST(CommandLine, DefaultsServeTheLoopbackOnTheDemoPorts) {
  auto line = parse_command_line({"--content", "/c"}, nullptr);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->options.bind, "127.0.0.1");
  EXPECT_EQ(line->options.https_port, 8443);
  EXPECT_EQ(line->options.http_port, 8080);
  EXPECT_FALSE(line->options.control);
}

// Help and password hashing work without a content folder. Making a certificate is given one here.
TEST(CommandLine, ActionsOtherThanServing) {
  EXPECT_EQ(parse_command_line({"--help"}, nullptr)->action, Action::Help);
  EXPECT_EQ(parse_command_line({"--hash-password"}, nullptr)->action, Action::HashPassword);
  EXPECT_EQ(parse_command_line({"--make-cert", "--content", "/c"}, nullptr)->action,
            Action::MakeCertificate);
}

TEST(CommandLine, RefusesMistakesWithAReason) {
  // 70000 is a number but too large for a port, which ends at 65535. --quiet takes no value, so
  // giving it one is a mistake and is not silently ignored.
  const std::vector<std::vector<std::string>> cases = {
      {},             // no content folder
      {"--content"},  // no value
      {"--content", "/c", "--https-port", "x"},
      {"--content", "/c", "--http-port", "70000"},
      {"--content", "/c", "--fault", "archive:explode"},
      {"--content", "/c", "--verbose"},
      {"--content", "/c", "--quiet=yes"},
  };
  for (const auto& args : cases) {
    // Declared inside the loop so that each refusal has to bring its own message.
    std::string error;
    EXPECT_FALSE(parse_command_line(args, &error)) << ::testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
}

// A new flag should be added to this list along with its help text. The last item is not a flag:
// the help also has to show the line that the server prints once it listens.
TEST(CommandLine, HelpExplainsEveryFlag) {
  std::string help = help_text();
  for (const char* flag : {"--content", "--bind", "--https-port", "--http-port", "--cert", "--key",
                           "--make-cert", "--select-key", "--fault", "--control", "--quiet",
                           "--hash-password", "--help", "school-server: listening"})
    EXPECT_THAT(help, HasSubstr(flag));
}

}  // namespace
}  // namespace school_server
