#pragma once
// Runtime permissions, by their Android names ("android.permission.WRITE_EXTERNAL_STORAGE").
//
// Desktop backend: there is no permission dialog. A request is recorded and answered at once
// with the policy given at construction (grant by default, refuse to exercise the refusal road).
// Nothing is persisted: every run starts with nothing requested and nothing granted, as a fresh
// install does on the device. Interface thread only.

#include <set>
#include <string>

namespace platform {

class Permissions {
 public:
  enum class Answer { Grant, Refuse };

  explicit Permissions(Answer answer = Answer::Grant) : m_answer(answer) {}

  // Asks for the permission; like the device's dialog, the caller does not wait for the answer.
  void request(const std::string& name);
  bool granted(const std::string& name) const { return m_granted.contains(name); }
  bool requested(const std::string& name) const { return m_requested.contains(name); }

 private:
  Answer m_answer;
  std::set<std::string> m_requested;
  std::set<std::string> m_granted;
};

}  // namespace platform
