/*
 * Gives callers shared handles on transfers that one engine advances. start() lets the engine take
 * up a transfer, then wraps it in the request that owns it, while the engine keeps a plain
 * pointer. pump() and wait() move the transfers on, and the request's getters read what has
 * reached the transfer's result. Destroying or cancelling a request goes back through the
 * transfer's engine pointer, which Engine::start() sets only once the transfer runs.
 */
#include "platform/net/http.h"

#include "platform/net/engine.h"
#include "platform/net/transfer.h"

namespace platform::net {

using detail::BodyKind;
using detail::Transfer;

HttpRequest::HttpRequest(Key, std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}

HttpRequest::~HttpRequest() {
  // The engine's list holds a plain pointer to this transfer, so it must be taken out before
  // transfer_ is freed.
  if (transfer_->engine) transfer_->engine->forget(*transfer_);
}

bool HttpRequest::done() const { return transfer_->result().done; }
std::uint64_t HttpRequest::bytes_received() const { return transfer_->result().received; }
std::int64_t HttpRequest::total_bytes() const { return transfer_->result().total; }
bool HttpRequest::transport_failed() const { return transfer_->result().transport_failed; }
bool HttpRequest::no_space() const { return transfer_->result().no_space; }
long HttpRequest::status() const { return transfer_->result().status; }
std::string HttpRequest::validator() const {
  const auto& result = transfer_->result();
  return result.etag.empty() ? result.last_modified : result.etag;
}
std::string HttpRequest::error() const { return transfer_->result().error; }
const std::string& HttpRequest::text() const { return transfer_->result().text; }
const std::vector<std::uint8_t>& HttpRequest::bytes() const { return transfer_->result().bytes; }
const Picture& HttpRequest::picture() const { return transfer_->result().picture; }

float HttpRequest::progress() const {
  const auto& result = transfer_->result();
  // Success gives 1 even when no length was announced. A failed request, an error status included,
  // keeps its fraction: 300 of 1000 bytes stays 0.3. A total of -1 or 0 gives 0, which also avoids
  // dividing by zero, and 1200 bytes of an announced 1000 are capped at 1.
  if (result.done && !failed()) return 1.0f;
  if (result.total <= 0) return 0.0f;
  const double fraction = static_cast<double>(result.received) / static_cast<double>(result.total);
  return static_cast<float>(fraction < 1.0 ? fraction : 1.0);
}

void HttpRequest::cancel() {
  if (transfer_->engine) transfer_->engine->stop(*transfer_, "cancelled", false);
}

void HttpRequest::set_timeout_seconds(double seconds) { transfer_->set_timeout(seconds); }

HttpClient::HttpClient(HttpOptions options) : engine_(std::make_unique<detail::Engine>(std::move(options))) {}

// Defined here because unique_ptr needs the complete Engine to delete it, and the header only
// declares that class.
HttpClient::~HttpClient() = default;

std::shared_ptr<HttpRequest> HttpClient::get_text(const std::string& url) {
  return start(std::make_unique<Transfer>(BodyKind::Text, url));
}

std::shared_ptr<HttpRequest> HttpClient::get_bytes(const std::string& url) {
  return start(std::make_unique<Transfer>(BodyKind::Bytes, url));
}

std::shared_ptr<HttpRequest> HttpClient::get_picture(const std::string& url) {
  return start(std::make_unique<Transfer>(BodyKind::Picture, url));
}

std::shared_ptr<HttpRequest> HttpClient::download_to_file(const std::string& url, const std::string& path) {
  return start(std::make_unique<Transfer>(BodyKind::File, url, path));
}

std::shared_ptr<HttpRequest> HttpClient::download_to_file(const std::string& url, const std::string& path,
                                                        DownloadOptions options) {
  return start(std::make_unique<Transfer>(BodyKind::File, url, path, std::move(options)));
}

std::shared_ptr<HttpRequest> HttpClient::download_to_sink(const std::string& url, std::shared_ptr<BodySink> sink,
                                                        DownloadOptions options, std::string room_folder) {
  return start(std::make_unique<Transfer>(url, std::move(sink), std::move(options), std::move(room_folder)));
}

std::shared_ptr<HttpRequest> HttpClient::start(std::unique_ptr<Transfer> transfer) {
  // Moving the unique_ptr afterwards leaves the Transfer at its address, so the engine's pointer
  // stays valid. A transfer that could not start still comes back as a handle, never as null:
  // callers look for the failure in the request.
  engine_->start(*transfer);
  return std::make_shared<HttpRequest>(HttpRequest::Key{}, std::move(transfer));
}

void HttpClient::pump() { engine_->pump(); }

bool HttpClient::busy() const { return engine_->busy(); }

// The fraction is dropped: 16.7 waits up to 16 ms, and 0.9 becomes 0, which still pumps once
// before returning.
void HttpClient::wait(double timeout_ms) { engine_->wait(static_cast<int>(timeout_ms)); }

std::uint64_t HttpClient::finished_count() const { return engine_->finished_count(); }

}  // namespace platform::net
