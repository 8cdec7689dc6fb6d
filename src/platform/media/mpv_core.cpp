#include "platform/media/mpv_core.h"

#include <mpv/client.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <string_view>

#include "platform/host/log.h"
#include "platform/media/media_news.h"

namespace platform::media {
namespace {

// Reply tags keep the replies of loads and seeks apart; the low bits carry the generation.
constexpr std::uint64_t load_tag = 1ull << 60;
constexpr std::uint64_t seek_tag = 2ull << 60;
constexpr std::uint64_t duration_tag = 3ull << 60;
constexpr std::uint64_t tag_mask = 0xfull << 60;

enum Observed : std::uint64_t { TimePos = 1, Duration, EofReached, FrameCount, FrameRate, Pause };

void wake(void* flags) {
  auto& wakeup = *static_cast<MpvCore::Wakeup*>(flags);
  wakeup.pending.store(true);
  if (wakeup.awaited.load()) note_media_news();
}

void set_option(mpv_handle* handle, const char* name, const std::string& value) {
  if (mpv_set_option_string(handle, name, value.c_str()) < 0)
    log::debug(std::string("MPV OPTION IGNORED ::: ") + name);
}

void forward_log(const mpv_event& event) {
  const auto* message = static_cast<const mpv_event_log_message*>(event.data);
  std::string_view text = message->text;
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  log::error("MPV ::: [" + std::string(message->prefix) + "] " + std::string(text));
}

std::int64_t entry_id_of_reply(const mpv_event_command& reply) {
  if (reply.result.format != MPV_FORMAT_NODE_MAP) return -1;
  const mpv_node_list* map = reply.result.u.list;
  for (int i = 0; i < map->num; ++i) {
    if (std::string_view(map->keys[i]) == "playlist_entry_id" && map->values[i].format == MPV_FORMAT_INT64)
      return map->values[i].u.int64;
  }
  return -1;
}

}  // namespace

double mpv_volume_for(float volume) {
  const double clamped = std::clamp(static_cast<double>(volume), 0.0, 1.0);
  return 100.0 * std::cbrt(clamped);
}

MpvCore::MpvCore(const CoreOptions& options) {
  // libmpv refuses to start under a numeric locale with a decimal comma. Only changed when it is
  // not "C" already: a core may be started on a worker thread while the interface thread runs.
  if (const char* numeric = std::setlocale(LC_NUMERIC, nullptr); !numeric || std::string_view(numeric) != "C")
    std::setlocale(LC_NUMERIC, "C");
  handle_ = mpv_create();
  if (!handle_) {
    log::error("MPV ::: cannot create a player core");
    return;
  }
  apply_options(options);
  if (mpv_initialize(handle_) < 0) {
    log::error("MPV ::: cannot initialise a player core");
    mpv_terminate_destroy(handle_);
    handle_ = nullptr;
    return;
  }
  mpv_request_log_messages(handle_, "error");
  mpv_observe_property(handle_, TimePos, "time-pos", MPV_FORMAT_DOUBLE);
  mpv_observe_property(handle_, Duration, "duration", MPV_FORMAT_DOUBLE);
  mpv_observe_property(handle_, EofReached, "eof-reached", MPV_FORMAT_FLAG);
  mpv_observe_property(handle_, Pause, "pause", MPV_FORMAT_FLAG);
  if (options.video) {
    mpv_observe_property(handle_, FrameCount, "estimated-frame-count", MPV_FORMAT_INT64);
    // mpv sends no change events for estimated-frame-number; the frame follows from time and rate.
    mpv_observe_property(handle_, FrameRate, "container-fps", MPV_FORMAT_DOUBLE);
  }
  mpv_set_wakeup_callback(handle_, wake, &wakeup_);
}

MpvCore::~MpvCore() {
  if (wakeup_.awaited.exchange(false)) count_awaiting_core(false);
  if (!handle_) return;
  // No wake-up reaches this core (or the news, at exit) while it is taken down.
  mpv_set_wakeup_callback(handle_, nullptr, nullptr);
  mpv_terminate_destroy(handle_);
}

void MpvCore::apply_options(const CoreOptions& options) {
  const MediaOutput& output = options.output;
  if (output.kind == MediaOutput::Kind::Null) set_option(handle_, "ao", "null");
  if (output.kind == MediaOutput::Kind::Pcm) {
    pcm_claim_ = std::make_unique<PcmFileClaim>(output.pcm_file);
    pcm_file_ = pcm_claim_->path();
    set_option(handle_, "ao", "pcm");
    set_option(handle_, "ao-pcm-file", pcm_file_);
    set_option(handle_, "audio-format", "s16");
  }
  if (output.untimed) {
    set_option(handle_, "untimed", "yes");
    if (output.kind == MediaOutput::Kind::Null) set_option(handle_, "ao-null-untimed", "yes");
  }
  set_option(handle_, "vo", options.video ? "libmpv" : "null");
  if (!options.video) set_option(handle_, "vid", "no");
  set_option(handle_, "idle", "yes");
  set_option(handle_, "pause", "yes");
  set_option(handle_, "keep-open", options.keep_open ? "yes" : "no");
  // Without this the null output reports the end of an audio file ~0.4 s early.
  set_option(handle_, "gapless-audio", "no");
  // Only local files, no helpers: never run youtube-dl or user scripts, never read mpv configs.
  set_option(handle_, "ytdl", "no");
  set_option(handle_, "load-scripts", "no");
  set_option(handle_, "config", "no");
  set_option(handle_, "input-default-bindings", "no");
  set_option(handle_, "audio-file-auto", "no");
  set_option(handle_, "sub-auto", "no");
  if (!options.audio_filter.empty()) set_option(handle_, "af", options.audio_filter);
}

// A new file starts from a fresh state; the core's pause is its own and stays as reported.
void MpvCore::reset_state() {
  const bool core_paused = state_.core_paused;
  state_ = PlaybackState{};
  state_.core_paused = core_paused;
}

void MpvCore::load(const std::string& absolute_path, bool paused) {
  reset_state();
  state_.phase = PlaybackState::Phase::Loading;
  expected_entry_ = -1;
  seeking_ = false;
  if (!handle_) {
    fail("the media core is not available");
    return;
  }
  set_paused(paused);
  // The output opens its file afresh for each file: each load names a file of its own.
  if (pcm_claim_) {
    pcm_file_ = pcm_file_of_load(pcm_claim_->path(), pcm_loads_++);
    const char* file = pcm_file_.c_str();
    mpv_set_property_async(handle_, 0, "ao-pcm-file", MPV_FORMAT_STRING, &file);
  }
  const char* command[] = {"loadfile", absolute_path.c_str(), "replace", nullptr};
  mpv_command_async(handle_, load_tag | ++load_generation_, command);
  follow_awaited();
}

void MpvCore::fail(const std::string& error) {
  reset_state();
  state_.phase = PlaybackState::Phase::Failed;
  state_.error = error;
  expected_entry_ = -1;
  ++load_generation_;  // a reply still on its way belongs to nothing now
  follow_awaited();
  log::warn("MEDIA FAILED ::: " + error);
}

void MpvCore::unload() {
  reset_state();
  expected_entry_ = -1;
  ++load_generation_;
  follow_awaited();
  if (!handle_) return;
  const char* command[] = {"stop", nullptr};
  mpv_command_async(handle_, 0, command);
}

void MpvCore::set_paused(bool paused) {
  if (state_.paused && !paused) {
    asked_at_ = state_.position;
    moved_since_ask_ = false;
  }
  state_.paused = paused;
  follow_awaited();
  if (!handle_) return;
  int flag = paused ? 1 : 0;
  mpv_set_property_async(handle_, 0, "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvCore::seek(double seconds) {
  seconds = std::max(0.0, seconds);
  state_.position = seconds;
  state_.eof = false;
  asked_at_ = seconds;
  moved_since_ask_ = false;
  follow_awaited();
  if (!handle_) return;
  seeking_ = true;
  seek_replied_ = false;
  // to_chars, unlike printf, ignores the numeric locale the application may have set since.
  char target[32] = {};
  std::to_chars(target, target + sizeof target - 1, seconds, std::chars_format::fixed, 6);
  const char* command[] = {"seek", target, "absolute+exact", nullptr};
  mpv_command_async(handle_, seek_tag | ++seek_generation_, command);
}

bool MpvCore::stands_at(double seconds) const {
  return handle_ && state_.phase == PlaybackState::Phase::Loaded && state_.core_paused && !seeking_ &&
         !state_.eof && state_.position == seconds;
}

void MpvCore::set_volume(float volume) {
  if (!handle_) return;
  double value = mpv_volume_for(volume);
  mpv_set_property_async(handle_, 0, "volume", MPV_FORMAT_DOUBLE, &value);
}

void MpvCore::set_property(const char* name, double value) {
  if (handle_) mpv_set_property_async(handle_, 0, name, MPV_FORMAT_DOUBLE, &value);
}

void MpvCore::observe(std::uint64_t id, const char* name, int format) {
  if (handle_) mpv_observe_property(handle_, id, name, static_cast<mpv_format>(format));
}

void MpvCore::pump(double timeout_seconds) {
  if (!handle_) return;
  if (timeout_seconds <= 0 && !wakeup_.pending.exchange(false)) return;
  double wait = timeout_seconds;
  for (;;) {
    const mpv_event* event = mpv_wait_event(handle_, wait);
    if (event->event_id == MPV_EVENT_NONE) break;
    wait = 0;
    handle_event(*event);
  }
  follow_awaited();
}

bool MpvCore::awaited() const {
  if (!handle_) return false;
  switch (state_.phase) {
    case PlaybackState::Phase::Loading:
      return true;
    case PlaybackState::Phase::Loaded:
      return state_.duration <= 0 || (!state_.paused && !state_.eof && !moved_since_ask_);
    default:
      return false;
  }
}

void MpvCore::follow_awaited() {
  const bool now = awaited();
  if (wakeup_.awaited.exchange(now) != now) count_awaiting_core(now);
  // libmpv wakes a client once until it drains its events: events already waiting (a core made
  // on a worker, never drained yet) bring no further wake-up, so they are news at once.
  if (now && wakeup_.pending.load()) note_media_news();
}

bool MpvCore::current_file_is_ours() const {
  return expected_entry_ >= 0 && current_entry_ == expected_entry_;
}

void MpvCore::handle_event(const mpv_event& event) {
  switch (event.event_id) {
    case MPV_EVENT_LOG_MESSAGE:
      forward_log(event);
      break;
    case MPV_EVENT_COMMAND_REPLY:
      handle_reply(event);
      break;
    case MPV_EVENT_START_FILE:
      current_entry_ = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
      break;
    case MPV_EVENT_FILE_LOADED:
      if (current_file_is_ours() && state_.phase == PlaybackState::Phase::Loading) {
        state_.phase = PlaybackState::Phase::Loaded;
        // A change event is not enough: when the same track loads again and this thread drains
        // its events late, the core finds the same length as last told and reports no change.
        mpv_get_property_async(handle_, duration_tag | load_generation_, "duration", MPV_FORMAT_DOUBLE);
      }
      break;
    case MPV_EVENT_GET_PROPERTY_REPLY:
      handle_duration_reply(event);
      break;
    case MPV_EVENT_PLAYBACK_RESTART:
      if (seek_replied_) seeking_ = false;
      break;
    case MPV_EVENT_END_FILE:
      handle_end(event);
      break;
    case MPV_EVENT_PROPERTY_CHANGE:
      handle_property(event.reply_userdata, *static_cast<const mpv_event_property*>(event.data));
      break;
    default:
      break;
  }
}

void MpvCore::handle_reply(const mpv_event& event) {
  const std::uint64_t tag = event.reply_userdata & tag_mask;
  const std::uint64_t generation = event.reply_userdata & ~tag_mask;
  if (tag == seek_tag && generation == seek_generation_) {
    seek_replied_ = true;
    if (event.error < 0) seeking_ = false;
  }
  if (tag != load_tag || generation != load_generation_) return;
  if (event.error < 0) {
    fail(std::string("cannot open the media file: ") + mpv_error_string(event.error));
    return;
  }
  expected_entry_ = entry_id_of_reply(*static_cast<const mpv_event_command*>(event.data));
}

void MpvCore::handle_duration_reply(const mpv_event& event) {
  if (event.reply_userdata != (duration_tag | load_generation_) || event.error < 0) return;
  const auto* property = static_cast<const mpv_event_property*>(event.data);
  if (property->format == MPV_FORMAT_DOUBLE) state_.duration = *static_cast<const double*>(property->data);
}

void MpvCore::handle_end(const mpv_event& event) {
  const auto* end = static_cast<const mpv_event_end_file*>(event.data);
  if (end->playlist_entry_id != expected_entry_ || expected_entry_ < 0) return;
  if (end->reason == MPV_END_FILE_REASON_ERROR) {
    fail(std::string("cannot play the media file: ") + mpv_error_string(end->error));
  } else if (end->reason == MPV_END_FILE_REASON_EOF) {
    if (state_.phase == PlaybackState::Phase::Loading) state_.phase = PlaybackState::Phase::Loaded;
    state_.eof = true;
  }
}

void MpvCore::handle_property(std::uint64_t id, const mpv_event_property& property) {
  if (id >= first_extra_id) {
    if (on_property) on_property(id, property);
    return;
  }
  // The core's pause belongs to no file.
  if (id == Pause) {
    if (property.format == MPV_FORMAT_FLAG) state_.core_paused = *static_cast<const int*>(property.data) != 0;
    return;
  }
  // Changes that still belong to the previous file, or come from before a seek landed, are stale.
  if (!current_file_is_ours() || property.format == MPV_FORMAT_NONE) return;
  switch (id) {
    case TimePos:
      if (!seeking_) {
        state_.position = *static_cast<const double*>(property.data);
        if (state_.position != asked_at_) moved_since_ask_ = true;
      }
      break;
    case Duration:
      state_.duration = *static_cast<const double*>(property.data);
      break;
    case EofReached:
      state_.eof = *static_cast<const int*>(property.data) != 0;
      break;
    case FrameCount:
      state_.frame_count = *static_cast<const std::int64_t*>(property.data);
      break;
    case FrameRate:
      state_.frame_rate = *static_cast<const double*>(property.data);
      break;
    default:
      break;
  }
}

}  // namespace platform::media
