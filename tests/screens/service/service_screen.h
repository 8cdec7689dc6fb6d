#pragma once
// The fixture of the login and password screen tests: one tiny school per suite, a fresh
// headless player pointed at it per test, host designs for the panels that live on screens of
// other subsystems, and a watch on the log: at the end of every test no line may hold a
// password, a password hash, the select access key or a login address.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "log/log_lines.h"
#include "school/school_fixture.h"
#include "world/test_world.h"

namespace platform {
class Object;
}

namespace service_screens {

// Accounts the suite adds to the school's.
inline constexpr school_fixture::Account kTres{"tres", "senha-tres", "abc"};  // a 3-character payload
inline constexpr school_fixture::Account kEspecial{"José & Cia #1", "a&b #c ção+%20=?", "205*O*Especial*Escola*1*e@e"};

class ServiceScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static school_fixture::SchoolFixture& school() { return *school_; }
  test_support::TestWorld& w() { return *world_; }

  // Serves a scene from a design text (a host screen for a panel), other scenes as usual.
  void host(const std::string& name, const std::string& design);
  // Loads a scene on top of the current one.
  void load_on_top(const std::string& scene);

  // The texts of the message boxes on screen, oldest first.
  std::vector<std::string> messages() const;
  bool active(const std::string& name) const;
  bool interactable(const std::string& name) const;  // of the object's Button
  std::string label(const std::string& name) const;  // of the object's Label (or a child's)
  std::string field_text(const std::string& name) const;  // of the object's InputField
  void type(const std::string& name, const std::string& text);
  // Types the account into the two fields and taps the button.
  void login(const std::string& user_field, const std::string& password_field, const std::string& button,
             const school_fixture::Account& account);
  bool wait(const std::function<bool()>& condition, double seconds = 30);

  // Something the log must never show.
  void secret(const std::string& text) { secrets_.push_back(text); }

 private:
  static std::unique_ptr<school_fixture::SchoolFixture> school_;
  std::unique_ptr<test_support::TestWorld> world_;
  std::map<std::string, std::string> hosts_;
  std::vector<std::string> secrets_;
  std::unique_ptr<test_support::LogLines> log_;  // every line from SetUp to TearDown
};

}  // namespace service_screens
