/*
 * Checks the host layer: the system description against uname, the random generator's ranges and
 * repeatability, and the permission record's answers under its two policies.
 */
#include "platform/host/device.h"

#include <sys/utsname.h>

#include <gtest/gtest.h>

#include "platform/host/permissions.h"

namespace device = platform::device;

TEST(Device, DescribesTheSystemAndItsMemory) {
  utsname name {};
  ASSERT_EQ(0, uname(&name));
  EXPECT_EQ(std::string(name.sysname) + " " + name.release + " " + name.machine, device::system_description());
  EXPECT_GT(device::memory_mb(), 64);
}

TEST(Random, StaysInItsHalfOpenRangeAndRepeatsWithTheSameSeed) {
  device::Random a(42), b(42);
  // With 2000 draws from three values, both 0 and 2 are practically certain to appear, and the
  // fixed seed makes each run alike. Both generators must be called in the same order to stay in
  // step.
  bool saw_low = false, saw_high = false;
  for (int i = 0; i < 2000; ++i) {
    const int n = a.integer(0, 3);
    ASSERT_EQ(n, b.integer(0, 3));
    ASSERT_TRUE(n >= 0 && n < 3) << n;
    saw_low |= n == 0;
    saw_high |= n == 2;
    const float x = a.real(-1.0f, 1.0f);
    ASSERT_EQ(x, b.real(-1.0f, 1.0f));
    ASSERT_TRUE(x >= -1.0f && x < 1.0f) << x;
  }
  EXPECT_TRUE(saw_low && saw_high);
  // A range of one float: the distribution may round to max, which must not come out.
  for (int i = 0; i < 200; ++i) ASSERT_LT(a.real(1.0f, std::nextafter(1.0f, 2.0f)), std::nextafter(1.0f, 2.0f));
}

// A maximum at or below the minimum is not an error: integer(5, 2) gives 5.
TEST(Random, EmptyRangesGiveTheirMinimum) {
  device::Random r(1);
  EXPECT_EQ(5, r.integer(5, 5));
  EXPECT_EQ(5, r.integer(5, 2));
  EXPECT_EQ(2.5f, r.real(2.5f, 2.5f));
  EXPECT_EQ(2.5f, r.real(2.5f, -1.0f));
}

TEST(Permissions, ARequestIsRecordedAndAnsweredByThePolicy) {
  const std::string storage = "android.permission.WRITE_EXTERNAL_STORAGE";
  platform::Permissions granting;
  // Nothing is granted before a request, even under the granting policy.
  EXPECT_FALSE(granting.requested(storage) || granting.granted(storage));
  granting.request(storage);
  EXPECT_TRUE(granting.requested(storage) && granting.granted(storage));
  EXPECT_FALSE(granting.granted("android.permission.CAMERA"));

  platform::Permissions refusing(platform::Permissions::Answer::Refuse);
  refusing.request(storage);
  EXPECT_TRUE(refusing.requested(storage));
  EXPECT_FALSE(refusing.granted(storage));
}
