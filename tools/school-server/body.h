#pragma once
// Response bodies, served in large chunks straight from memory or from a mapped file (never read
// whole into memory), with the stall and reset faults applied on the way out.

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "school-server/fault_table.h"

namespace school_server {

class Body {
 public:
  static Body text(std::string text);
  // The file mapped read-only; nothing when it cannot be opened or is not a regular file.
  static std::optional<Body> file(const std::filesystem::path& path);

  std::string_view bytes() const { return bytes_; }

 private:
  Body(std::shared_ptr<const void> owner, std::string_view bytes)
      : owner_(std::move(owner)), bytes_(bytes) {}

  std::shared_ptr<const void> owner_;  // keeps the text or the mapping alive
  std::string_view bytes_;
};

// Sets the body as the response's content provider. A Stall or Reset fault of the route takes
// effect after its number of body bytes; range requests are cut by the server library.
void send_body(httplib::Response& response, Body body, const std::string& content_type,
               const std::optional<Fault>& fault, FaultTable& faults);

}  // namespace school_server
