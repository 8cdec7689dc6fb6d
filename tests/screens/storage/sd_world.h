#pragma once
// The storage screens' tests share one small school and a fresh player per test, with the
// static state of a new launch.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "school/school_fixture.h"
#include "world/test_world.h"

namespace storage_test {

class SDWorld : public testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  test_support::TestWorld& w() { return *world_; }
  school_fixture::SchoolFixture& school() { return *school_; }

  // The private data folder, and a device path below the world's device root.
  std::string data() const;
  std::string device(const std::string& absolute) const;
  // Makes the device report Android.
  void android();
  // The text of the newest message box, "" when none is open.
  std::string message() const;
  // The text of the object's label (the object or its first child with one).
  std::string label(const std::string& object) const;
  // Loads a scene made from the design text under the name "host"; other scenes load as usual.
  void load_host(const std::string& design);

 private:
  static std::unique_ptr<school_fixture::SchoolFixture> school_;
  std::unique_ptr<test_support::TestWorld> world_;
};

}  // namespace storage_test
