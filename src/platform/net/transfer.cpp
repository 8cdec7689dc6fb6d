#include "platform/net/transfer.h"

#include "platform/host/log.h"
#include "platform/io/picture_codec.h"
#include "platform/net/engine.h"
#include "platform/net/http.h"
#include "platform/net/url.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace platform::net::detail {
namespace {

// Memory bodies reserve their announced length up to this much, so a wrong length cannot make
// us reserve gigabytes.
constexpr std::int64_t kMaxReserve = 64 << 20;

// The longest a length probe may take: it gives up (and the body goes on unchecked) well before
// the body's own stall bound would end the transfer it holds.
constexpr double kProbeSeconds = 5;

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

Transfer::Clock::duration seconds(double value) {
  return std::chrono::duration_cast<Transfer::Clock::duration>(std::chrono::duration<double>(value));
}

std::string seconds_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f s" : "%.1f s", value);
  return text;
}

const RequestBounds& bounds_of(BodyKind kind, const HttpOptions& options) {
  switch (kind) {
    case BodyKind::Picture: return options.picture;
    case BodyKind::File:
    case BodyKind::Sink: return options.file;
    case BodyKind::Text:
    case BodyKind::Bytes: break;
  }
  return options.text;
}

}  // namespace

Transfer::Transfer(BodyKind kind, std::string url, std::string file_path, DownloadOptions download)
    : kind_(kind),
      url_(std::move(url)),
      file_path_(std::move(file_path)),
      easy_(curl_easy_init()),
      resume_(std::move(download.resume)),
      room_margin_(download.room_margin),
      room_folder_(file_path_.substr(0, file_path_.find_last_of('/') + 1)),
      on_network_thread_((kind == BodyKind::File || kind == BodyKind::Sink) && download.on_network_thread) {
  if (kind_ == BodyKind::File) file_ = std::make_unique<FileSink>(file_path_);
}

Transfer::Transfer(std::string url, std::shared_ptr<BodySink> sink, DownloadOptions download, std::string room_folder)
    : Transfer(BodyKind::Sink, std::move(url), {}, std::move(download)) {
  sink_ = std::move(sink);
  room_folder_ = std::move(room_folder);
}

Transfer::~Transfer() {
  if (easy_) curl_easy_cleanup(easy_);
  if (headers_) curl_slist_free_all(headers_);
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
  bounds_ = bounds_of(kind_, options);
  if (!deadline_ && bounds_.total_seconds > 0) set_timeout(bounds_.total_seconds);
  const auto buffer = static_cast<long>(std::min<std::size_t>(options.receive_buffer_bytes, CURL_MAX_READ_SIZE));
  CURLcode code = CURLE_OK;
  const auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl_easy_setopt(easy_, option, value);
  };
  set(CURLOPT_URL, address.c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(this));
  set(CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_HEADERFUNCTION, &Transfer::on_header);
  set(CURLOPT_HEADERDATA, static_cast<void*>(this));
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
  if (head_only_) {
    set(CURLOPT_NOBODY, 1L);
    const double bound = options.file.stall_seconds > 0 ? std::min(kProbeSeconds, options.file.stall_seconds / 2)
                                                        : kProbeSeconds;
    set(CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(bound * 1000)));
  }
  if (room_margin_ >= 0 && pausable_) probe_options_ = options;
  if (resume_.offset > 0) {
    const std::string range = std::to_string(resume_.offset) + "-";
    set(CURLOPT_RANGE, range.c_str());
    // Without a validator the rest could belong to another version of the file.
    headers_ = curl_slist_append(nullptr, ("If-Range: " + resume_.validator).c_str());
    set(CURLOPT_HTTPHEADER, headers_);
  }
  if (code != CURLE_OK) {
    fail(curl_easy_strerror(code));
    end();
    return false;
  }
  return true;
}

std::size_t Transfer::on_body(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  if (transfer.interrupted_) return 0;
  transfer.last_byte_ = Clock::now();
  if (transfer.awaits_length() || transfer.should_wait() || transfer.sink_full()) return CURL_WRITEFUNC_PAUSE;
  const auto bytes = size * count;
  return transfer.take(data, bytes) ? bytes : 0;
}

// Header lines count as bytes that arrived: only silence is a stall.
std::size_t Transfer::on_header(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  transfer.last_byte_ = Clock::now();
  // The body the probe holds back is not silent either while the probe's answer comes.
  if (transfer.probe_of_) transfer.probe_of_->last_byte_ = transfer.last_byte_.load();
  transfer.take_header(std::string_view(data, size * count));
  return size * count;
}

// Keeps what a resume needs from the final answer's headers; each answer (a redirect's, an
// interim one) starts afresh with its status line.
void Transfer::take_header(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    result_.etag.clear();
    result_.last_modified.clear();
    content_range_.clear();
    return;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return;
  std::string name(line.substr(0, colon));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  if (name == "etag") result_.etag = value;
  if (name == "last-modified") result_.last_modified = value;
  if (name == "content-range") content_range_ = value;
}

// A stored body whose answer announces no length, in a download that must fit in its disk, waits
// before its first byte for the length probe's answer.
bool Transfer::awaits_length() {
  switch (probe_state_) {
    case Probe::Wanted:
    case Probe::Asking: return true;
    case Probe::Done: return false;
    case Probe::None: break;
  }
  if (answer_checked_ || !probe_options_) return false;
  read_status();
  curl_off_t length = -1;
  curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (length >= 0 || result_.status >= 400) return false;
  return ask_length();
}

// Sets up the probe: a HEAD request for the same address, with the same trust and redirects.
bool Transfer::ask_length() {
  probe_ = std::make_unique<Transfer>(BodyKind::Text, url_);
  probe_->head_only_ = true;
  probe_->probe_of_ = this;
  if (!probe_->configure(*probe_options_)) {
    probe_.reset();
    probe_state_ = Probe::Done;
    return false;
  }
  probe_state_ = Probe::Wanted;
  return true;
}

CURLcode Transfer::start_probe(CURLM* multi) {
  if (probe_state_ != Probe::Wanted) return CURLE_OK;
  if (curl_multi_add_handle(multi, probe_->easy()) != CURLM_OK) {
    probe_.reset();
    return go_on_after_probe(-1);
  }
  probe_multi_ = multi;
  probe_state_ = Probe::Asking;
  return CURLE_OK;
}

CURLcode Transfer::probe_ended(CURLcode code) {
  if (probe_state_ != Probe::Asking) return CURLE_OK;
  long status = 0;
  curl_off_t length = -1;
  curl_easy_getinfo(probe_->easy(), CURLINFO_RESPONSE_CODE, &status);
  if (code != CURLE_OK || status < 200 || status >= 300 ||
      curl_easy_getinfo(probe_->easy(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
    length = -1;
  std::string found = std::to_string(length) + " bytes by HEAD";
  if (length < 0)
    found = "unknown: HEAD " + (code != CURLE_OK ? std::string(curl_easy_strerror(code)) : "status " + std::to_string(status));
  log::info("HTTP LENGTH ::: " + redact_url(url_) + " ::: " + found);
  drop_probe();
  return go_on_after_probe(length);
}

void Transfer::drop_probe() {
  if (probe_multi_) curl_multi_remove_handle(probe_multi_, probe_->easy());
  probe_multi_ = nullptr;
  probe_.reset();
}

// Offers the held body again: its first piece is judged by the probe's length, or, with none,
// taken unchecked as before. curl hands the held piece over within the call; when it is refused
// there, curl says so only to this caller, and the transfer has ended with that code.
CURLcode Transfer::go_on_after_probe(std::int64_t length) {
  probed_length_ = length;
  probe_state_ = Probe::Done;
  last_byte_ = Clock::now();
  return curl_easy_pause(easy_, CURLPAUSE_CONT);
}

// Each transfer takes at least one piece per pump; more only while the pump has time left. The
// network thread has no frame to give back.
bool Transfer::should_wait() {
  if (!pausable_ || on_network_thread_ || !engine) return false;
  const auto pump = engine->pump_number();
  if (last_pump_ == pump && engine->out_of_time()) return paused_ = true;
  last_pump_ = pump;
  return false;
}

// A sink that takes no more for now holds the body back; only HTTP(S) can, a file:// read hands
// it over regardless.
bool Transfer::sink_full() {
  if (!sink_ || !pausable_ || discard_body_ || sink_->ready()) return false;
  return paused_ = true;
}

void Transfer::resume() {
  if (!paused_) return;
  paused_ = false;
  curl_easy_pause(easy_, CURLPAUSE_CONT);
}

// On the network thread a held transfer goes on only once its sink has room again, rather than
// being offered the same bytes at every look. Held back by the sink is not silence: the stall
// bound keeps counting from now, as a pumped transfer's offers refresh it.
void Transfer::resume_when_ready() {
  if (!paused_) return;
  if (sink_ && !sink_->ready()) {
    last_byte_ = Clock::now();
    return;
  }
  resume();
}

bool Transfer::take(const char* data, std::size_t size) {
  // Once refused, for good: curl may offer the body again after a refusal made while it unpaused
  // the transfer (go_on_after_probe).
  if (!refusal_.empty()) return false;
  if (!answer_checked_ && !check_answer()) return false;
  if (bounds_.max_body_bytes && result_.received + size > bounds_.max_body_bytes)
    return refuse("answer larger than " + std::to_string(bounds_.max_body_bytes) + " bytes");
  result_.received += size;
  if (discard_body_) return true;
  switch (kind_) {
    case BodyKind::Text: result_.text.append(data, size); return true;
    case BodyKind::Bytes:
    case BodyKind::Picture: result_.bytes.insert(result_.bytes.end(), data, data + size); return true;
    case BodyKind::File: return file_->write(data, size);
    case BodyKind::Sink: return sink_->write(data, size) || refuse(sink_->error());
  }
  return false;
}

// Called with the first body bytes of the final answer: its status and length are known now. An
// announced length over the bound fails at once, before any of it is read.
bool Transfer::check_answer() {
  answer_checked_ = true;
  read_status();
  curl_off_t length = -1;
  if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) result_.total = length;
  if (bounds_.max_body_bytes && result_.total > static_cast<std::int64_t>(bounds_.max_body_bytes))
    return refuse("answer of " + std::to_string(result_.total) + " bytes, larger than " +
                  std::to_string(bounds_.max_body_bytes));
  // An error page is not the file that was asked for: leave the target file alone.
  const bool stored = kind_ == BodyKind::File || kind_ == BodyKind::Sink;
  discard_body_ = stored && result_.status >= 400;
  if (stored && !discard_body_ && !check_room()) return false;
  // The length the probe found stands in for the one the answer left out: progress counts on it.
  if (!discard_body_ && result_.total < 0 && probed_length_ >= 0) result_.total = length_to_come();
  if (resume_.offset > 0 && !discard_body_ && !check_resumed_answer()) return false;
  const auto reserve = static_cast<std::size_t>(std::clamp<std::int64_t>(result_.total, 0, kMaxReserve));
  if (kind_ == BodyKind::Text) result_.text.reserve(reserve);
  if (kind_ == BodyKind::Bytes || kind_ == BodyKind::Picture) result_.bytes.reserve(reserve);
  return true;
}

// Before the file is opened: what is announced, and the margin, must fit in the free space of
// the folder that will hold it.
bool Transfer::check_room() {
  const std::int64_t length = length_to_come();
  if (room_margin_ < 0 || length < 0) return true;
  struct statvfs room {};
  if (::statvfs(room_folder_.empty() ? "." : room_folder_.c_str(), &room) != 0) return true;  // the write will say
  const double free_bytes = static_cast<double>(room.f_bavail) * static_cast<double>(room.f_frsize);
  const double needed = static_cast<double>(length) * (1.0 + room_margin_);
  if (needed <= free_bytes) return true;
  room_short_ = true;
  const char* source = result_.total >= 0 ? " bytes announced, " : " bytes by the length probe, ";
  return refuse("not enough room: " + std::to_string(length) + source +
                std::to_string(static_cast<std::uint64_t>(free_bytes)) + " free");
}

// What the answer still brings: its announced length or, when it announced none, the probe's
// length of the whole file less the part a partial answer leaves out.
std::int64_t Transfer::length_to_come() const {
  if (result_.total >= 0 || probed_length_ < 0) return result_.total;
  if (result_.status == 206) return std::max<std::int64_t>(probed_length_ - static_cast<std::int64_t>(resume_.offset), 0);
  return probed_length_;
}

// A partial answer must start where the file stops; it then counts from the file's start. A
// whole answer (the file changed since) replaces the file.
bool Transfer::check_resumed_answer() {
  if (result_.status != 206) return !sink_ || sink_->begin_at(0) || refuse(sink_->error());
  const std::string expected = "bytes " + std::to_string(resume_.offset) + "-";
  if (!content_range_.starts_with(expected)) return refuse("partial answer from another byte: " + content_range_);
  if (file_) file_->keep_first(resume_.offset);
  if (sink_ && !sink_->begin_at(resume_.offset)) return refuse(sink_->error());
  result_.received = resume_.offset;
  if (result_.total >= 0) result_.total += static_cast<std::int64_t>(resume_.offset);
  return true;
}

void Transfer::read_status() {
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  result_.status = status;
}

bool Transfer::refuse(std::string reason) {
  refusal_ = std::move(reason);
  return false;
}

void Transfer::complete(CURLcode code) {
  read_status();
  // A body refused while curl unpaused it may have been all there was: it must not end as complete.
  if (code == CURLE_OK && !refusal_.empty()) code = CURLE_WRITE_ERROR;
  if (code != CURLE_OK) {
    if (file_) file_->abandon();
    result_.no_space =
        code == CURLE_WRITE_ERROR && (room_short_ || (refusal_.empty() && file_ && file_->no_space()));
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
    else if (!file_->finish()) {
      result_.no_space = file_->no_space();
      fail(file_->error());
    }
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
  if (code == CURLE_WRITE_ERROR && !refusal_.empty()) return refusal_;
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
    deadline_ = started_ + platform::net::detail::seconds(seconds);
  else
    deadline_.reset();
}

std::string Transfer::overdue(Clock::time_point now) const {
  if (deadline_ && now >= *deadline_) return "Timeout was reached";
  if (bounds_.stall_seconds > 0 && now - last_byte_.load() >= platform::net::detail::seconds(bounds_.stall_seconds))
    return "no data for " + seconds_text(bounds_.stall_seconds);
  return {};
}

}  // namespace platform::net::detail
