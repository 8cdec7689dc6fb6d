#!/usr/bin/env bash
# Removing a book of 300 tracks from the bookshelf, headless with every frame drawn: the median
# time from the confirmed password to the reloaded shelf.
#   removal_300_tracks_median_ms: X ms
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/bench/lib.sh
bin_dir="${ESTANTE_BIN_DIR:-build/bin}"
bench_work
run_showing_log_on_failure "removal bench" env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin_dir/removal_bench"
