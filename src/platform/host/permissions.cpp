/*
 * Answers each request from the fixed policy; a refused name still counts as requested, so
 * requested() and granted() can differ.
 */
#include "platform/host/permissions.h"

#include "platform/host/log.h"

namespace platform {

void Permissions::request(const std::string& name) {
  m_requested.insert(name);
  if (m_answer == Answer::Grant) m_granted.insert(name);
  log::debug("PERMISSION ::: " + name + (m_answer == Answer::Grant ? " granted" : " refused"));
}

}  // namespace platform
