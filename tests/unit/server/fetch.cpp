/*
 * Runs one HTTP request with libcurl and returns when it has ended, well or badly. fetch turns the
 * options into settings on a new handle, and two callbacks fill the result while the transfer
 * runs. A failed transfer is no exception: the code tells what happened, and the body and headers
 * received up to then are kept. Calls share nothing but libcurl's global setup, so tests may run
 * them from several threads.
 */
#include "unit/server/fetch.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace server_test {
namespace {

// The write callback gets a single user pointer but needs both the result and the options. Both
// are borrowed from fetch and outlive the transfer.
struct Receiving {
  Fetched* fetched;
  const FetchOptions* options;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* receiving = static_cast<Receiving*>(user);
  receiving->fetched->body.append(data, size * count);
  // Reports the total so far, after the piece is stored, on the thread that called fetch. A slow
  // callback holds up the transfer.
  if (receiving->options->on_progress)
    receiving->options->on_progress(receiving->fetched->body.size());
  // Returning any other number would make libcurl abort the transfer with a write error.
  return size * count;
}

// libcurl calls this once per header line, line ending included. The status line has no colon and
// is skipped. "ETag: abc\r\n" is stored as etag with the value abc, and a repeated header keeps
// its last value.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* fetched = static_cast<Fetched*>(user);
  std::string line(data, size * count);
  auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    fetched->headers[name] = value;
  }
  return size * count;
}

// The static local makes the setup run once, even if two threads make their first request
// together.
void global_init() {
  static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)done;
}

}  // namespace

// The name must be given in lower case, as on_header stores it. A missing header and an empty one
// look the same to the caller.
std::string Fetched::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? "" : it->second;
}

Fetched fetch(const std::string& url, const FetchOptions& options) {
  global_init();
  Fetched fetched;
  Receiving receiving{&fetched, &options};
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // Keeps libcurl from using signals for its timeouts, which is needed when requests run outside
  // the main thread.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options.timeout_ms);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &receiving);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &fetched);
  if (!options.ca_file.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.ca_file.c_str());
  if (!options.range.empty()) curl_easy_setopt(h, CURLOPT_RANGE, options.range.c_str());
  // libcurl does not copy this list, so its owner must live until the transfer is over.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  if (!options.if_range.empty()) {
    headers.reset(curl_slist_append(nullptr, ("If-Range: " + options.if_range).c_str()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  }
  if (options.path_as_is) curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
  if (options.method == "POST") {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // Without an empty body set here, libcurl would read the POST's data from standard input.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, "");
  } else if (options.method == "HEAD") {
    // Setting HEAD as a custom method would leave libcurl waiting for a body that never comes.
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else if (options.method != "GET") {
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, options.method.c_str());
  }
  fetched.code = curl_easy_perform(h);
  // The status stays 0 when no answer arrived at all.
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &fetched.status);
  return fetched;
}

std::string escape(const std::string& value) {
  global_init();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  // The string belongs to libcurl, so it is copied and then released with curl_free. A space
  // becomes %20, not a plus sign.
  char* escaped = curl_easy_escape(curl.get(), value.c_str(), static_cast<int>(value.size()));
  std::string result(escaped);
  curl_free(escaped);
  return result;
}

}  // namespace server_test
