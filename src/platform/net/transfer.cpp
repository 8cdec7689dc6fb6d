#include "platform/net/transfer.h"

#include "platform/host/log.h"
#include "platform/io/picture_codec.h"
#include "platform/net/engine.h"
#include "platform/net/http.h"
#include "platform/net/url.h"

#include <algorithm>

namespace platform::net::detail {
namespace {

// Memory bodies reserve their announced length up to this much, so a wrong length cannot make
// us reserve gigabytes.
constexpr std::int64_t kMaxReserve = 64 << 20;

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

Transfer::Transfer(BodyKind kind, std::string url, std::string file_path)
    : kind_(kind), url_(std::move(url)), easy_(curl_easy_init()) {
  if (kind_ == BodyKind::File) file_ = std::make_unique<FileSink>(std::move(file_path));
}

Transfer::~Transfer() {
  if (easy_) curl_easy_cleanup(easy_);
}

bool Transfer::configure(const HttpOptions& options) {
  if (!easy_) {
    fail("cannot create a transfer");
    end();
    return false;
  }
  const auto address = curl_address(url_);
  // Redirects lead only to http or https, so the first address decides.
  pausable_ = has_scheme(url_, "http") || has_scheme(url_, "https");
  const auto buffer = static_cast<long>(std::min<std::size_t>(options.receive_buffer_bytes, CURL_MAX_READ_SIZE));
  CURLcode code = CURLE_OK;
  const auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl_easy_setopt(easy_, option, value);
  };
  set(CURLOPT_URL, address.c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(this));
  set(CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_ERRORBUFFER, error_buffer_);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_BUFFERSIZE, buffer);
  set(CURLOPT_PROTOCOLS_STR, "http,https,file");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, 10L);
  set(CURLOPT_REDIR_PROTOCOLS_STR, has_scheme(url_, "https") ? "https" : "http,https");
  // Peer and host checks stay on whatever the caller asks; only the trusted store can change.
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) set(CURLOPT_CAINFO, options.ca_file.c_str());
  if (code != CURLE_OK) {
    fail(curl_easy_strerror(code));
    end();
    return false;
  }
  return true;
}

std::size_t Transfer::on_body(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  if (transfer.should_wait()) return CURL_WRITEFUNC_PAUSE;
  const auto bytes = size * count;
  return transfer.take(data, bytes) ? bytes : 0;
}

// Each transfer takes at least one piece per pump; more only while the pump has time left.
bool Transfer::should_wait() {
  if (!engine || !pausable_) return false;
  const auto pump = engine->pump_number();
  if (last_pump_ == pump && engine->out_of_time()) return paused_ = true;
  last_pump_ = pump;
  return false;
}

void Transfer::resume() {
  if (!paused_) return;
  paused_ = false;
  curl_easy_pause(easy_, CURLPAUSE_CONT);
}

bool Transfer::take(const char* data, std::size_t size) {
  if (!answer_checked_) check_answer();
  result_.received += size;
  if (discard_body_) return true;
  switch (kind_) {
    case BodyKind::Text: result_.text.append(data, size); return true;
    case BodyKind::Bytes:
    case BodyKind::Picture: result_.bytes.insert(result_.bytes.end(), data, data + size); return true;
    case BodyKind::File: return file_->write(data, size);
  }
  return false;
}

// Called with the first body bytes of the final answer: its status and length are known now.
void Transfer::check_answer() {
  answer_checked_ = true;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result_.status);
  curl_off_t length = -1;
  if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) result_.total = length;
  // An error page is not the file that was asked for: leave the target file alone.
  discard_body_ = kind_ == BodyKind::File && result_.status >= 400;
  const auto reserve = static_cast<std::size_t>(std::clamp<std::int64_t>(result_.total, 0, kMaxReserve));
  if (kind_ == BodyKind::Text) result_.text.reserve(reserve);
  if (kind_ == BodyKind::Bytes || kind_ == BodyKind::Picture) result_.bytes.reserve(reserve);
}

void Transfer::complete(CURLcode code) {
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result_.status);
  if (code != CURLE_OK) {
    if (file_) file_->abandon();
    fail(describe(code));
  } else {
    finish_body();
  }
  if (!result_.transport_failed && result_.status >= 400) {
    result_.error = "HTTP " + std::to_string(result_.status);
    log::error("HTTP ERROR ::: " + redact_url(url_) + " ::: " + result_.error);
  }
  if (!result_.transport_failed && result_.total < 0) result_.total = static_cast<std::int64_t>(result_.received);
  end();
}

void Transfer::finish_body() {
  if (kind_ == BodyKind::File) {
    if (result_.status >= 400)
      file_->abandon();
    else if (!file_->finish())
      fail(file_->error());
  }
  if (kind_ == BodyKind::Picture && result_.status < 400) {
    auto picture = decode_picture(result_.bytes);
    if (picture)
      result_.picture = std::move(*picture);
    else
      fail("not a PNG or JPEG picture");
  }
}

std::string Transfer::describe(CURLcode code) const {
  if (code == CURLE_WRITE_ERROR && file_ && !file_->error().empty()) return file_->error();
  if (error_buffer_[0] != '\0') return trimmed(error_buffer_);
  return curl_easy_strerror(code);
}

void Transfer::abort(const std::string& reason, bool log_as_error) {
  if (result_.done) return;
  if (file_) file_->abandon();
  if (log_as_error) {
    fail(reason);
  } else {
    result_.transport_failed = true;
    result_.error = reason;
    log::debug("HTTP STOPPED ::: " + redact_url(url_) + " ::: " + reason);
  }
  end();
}

void Transfer::fail(std::string error) {
  if (result_.transport_failed) return;
  result_.transport_failed = true;
  result_.error = std::move(error);
  log::error("HTTP FAILED ::: " + redact_url(url_) + " ::: " + result_.error);
}

void Transfer::end() {
  result_.done = true;
  engine = nullptr;
}

void Transfer::set_timeout(double seconds) {
  if (seconds > 0)
    deadline_ = started_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  else
    deadline_.reset();
}

}  // namespace platform::net::detail
