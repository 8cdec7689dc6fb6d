// The environment ctest gives every test of this build: a sanitizer build that loses its options
// runs without the leak check's suppressions and with the TLS interception that crashes it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

TEST(TestEnvironment, EveryBuildRunsWithoutAWindowOrASoundDevice) {
  EXPECT_EQ(variable("SDL_VIDEODRIVER"), "dummy");
  EXPECT_EQ(variable("SDL_AUDIODRIVER"), "dummy");
}

#if defined(__SANITIZE_ADDRESS__)
TEST(TestEnvironment, TheSanitizerBuildRunsWithItsOptions) {
  EXPECT_NE(variable("ASAN_OPTIONS").find("intercept_tls_get_addr=0"), std::string::npos);
  EXPECT_NE(variable("LSAN_OPTIONS").find("tests/support/lsan.supp"), std::string::npos);
  EXPECT_NE(variable("UBSAN_OPTIONS").find("halt_on_error=1"), std::string::npos);
}
#endif

}  // namespace
