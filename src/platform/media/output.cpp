/*
 * Turns the text of an audio output choice into a value, keeps the process-wide default, and hands
 * out file names for Pcm mode. A PcmFileClaim takes the lowest free number for its base name from
 * a registry shared under a mutex and frees it on destruction; the naming functions only compute
 * text and touch no file.
 */
#include "platform/media/output.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

namespace platform::media {
namespace {

MediaOutput& default_slot() {
  static MediaOutput output;
  return output;
}

struct ClaimRegistry {
  std::mutex mutex;
  std::map<std::string, std::set<int>> taken;
};

ClaimRegistry& registry() {
  static ClaimRegistry r;
  return r;
}

}  // namespace

MediaOutput MediaOutput::parse(const std::string& text) {
  MediaOutput output;
  if (text == "device") return output;
  if (text == "null") {
    output.kind = Kind::Null;
    return output;
  }
  // rfind with position 0 is a test for the prefix at the start. A bare "pcm:" has no file name
  // and falls through to the exception.
  const std::string pcm_prefix = "pcm:";
  if (text.rfind(pcm_prefix, 0) == 0 && text.size() > pcm_prefix.size()) {
    output.kind = Kind::Pcm;
    output.pcm_file = text.substr(pcm_prefix.size());
    return output;
  }
  throw std::invalid_argument("unknown audio output '" + text + "' (use device, null or pcm:FILE)");
}

std::string MediaOutput::describe() const {
  std::string text = kind == Kind::Device ? "device" : kind == Kind::Null ? "null" : "pcm:" + pcm_file;
  return untimed ? text + " (untimed)" : text;
}

void set_default_output(const MediaOutput& output) { default_slot() = output; }

// The reference is to the slot itself, so a later set_default_output() shows through it; copy the
// value to keep it.
const MediaOutput& default_output() { return default_slot(); }

std::string numbered_pcm_file(const std::string& base, int index) {
  if (index == 0) return base;
  const std::filesystem::path path(base);
  auto numbered = path;
  numbered.replace_filename(path.stem().string() + "-" + std::to_string(index + 1) +
                            path.extension().string());
  return numbered.string();
}

std::string pcm_file_of_load(const std::string& player_file, int load) {
  if (load == 0) return player_file;
  const std::filesystem::path path(player_file);
  auto numbered = path;
  numbered.replace_filename(path.stem().string() + "." + std::to_string(load) + path.extension().string());
  return numbered.string();
}

PcmFileClaim::PcmFileClaim(const std::string& base) : base_(base) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  // Takes the lowest free number: with 0 and 2 taken, index_ stops at 1 and "out.wav" becomes
  // "out-2.wav". Search and insert share one lock, so two players cannot get the same number.
  auto& taken = r.taken[base_];
  while (taken.count(index_) != 0) ++index_;
  taken.insert(index_);
  path_ = numbered_pcm_file(base_, index_);
}

PcmFileClaim::~PcmFileClaim() {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.taken[base_].erase(index_);
}

}  // namespace platform::media
