#pragma once
// A small synchronous libcurl helper for the server tests: one request, the whole answer.

#include <curl/curl.h>

#include <functional>
#include <map>
#include <string>

namespace server_test {

struct FetchOptions {
  std::string ca_file;  // trusted authority for HTTPS; empty: the system's store
  std::string method = "GET";
  std::string range;        // "10-19"
  std::string if_range;     // sent as If-Range when not empty
  bool path_as_is = false;  // send "/../" as it is
  long timeout_ms = 20000;
  // Called with the body size so far after each piece arrives.
  std::function<void(size_t)> on_progress;
};

struct Fetched {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case

  std::string header(const std::string& name) const;
};

Fetched fetch(const std::string& url, const FetchOptions& options = {});

// A value percent-encoded for a query string.
std::string escape(const std::string& value);

}  // namespace server_test
