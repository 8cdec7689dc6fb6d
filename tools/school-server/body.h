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
#include "school-server/traffic.h"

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

// Where a body goes out: its route, the route's fault for this request, the fault table (for
// waits and one-shot faults) and the byte counter.
struct Delivery {
  Route route;
  std::optional<Fault> fault;
  FaultTable& faults;
  Traffic& traffic;
  // Chunked, without a length (a Chunked fault meeting this request).
  bool chunked = false;
};

// Sets the body as the response's content provider. A Stall or Reset fault of the route takes
// effect after its number of body bytes of this answer, a Drop fault once at its byte of the
// whole body, a Rate fault throughout; range requests are cut by the server library, which
// hands the provider offsets into the whole body. A chunked delivery sends the whole body as it
// is, without a length.
void send_body(httplib::Response& response, Body body, const std::string& content_type,
               const Delivery& delivery);

}  // namespace school_server
