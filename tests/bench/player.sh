#!/usr/bin/env bash
# From the tap on a track to the first audio frame played, for a local ogg (median of 21 taps,
# frames paced at 60 per second, libmpv's null output in real time).
#   track_tap_to_first_audio_frame_median_ms: X ms
#   libmpv_load_to_first_frame_median_ms: X ms   (the same file on a warm player of the media layer, side by side)
#   tap_to_sound_vs_libmpv_ratio: X
# Then, in libmpv's PCM output on a frequency sweep, the learner's controls (in media time):
#   speed_change_to_pcm_ms: X ms   (a speed change on the playing track to its first new-tempo output)
#   ab_seam_error_ms: X ms         (audio missing or repeated where an A-B loop joins B to A)
set -euo pipefail
cd "$(dirname "$0")/../.."
bin_dir="${ESTANTE_BIN_DIR:-build/bin}"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin_dir/player_bench" 2>/dev/null
