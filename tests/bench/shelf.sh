#!/usr/bin/env bash
# The bookshelf with 100 covers and the lessons screen of a folder with 1000 lessons, headless:
# the median frame (engine steps plus a full redraw at 1280 x 720) of each, and the median time
# to build the 1000-lesson listing.
#   shelf_100_covers_frame_median_ms: X ms
#   lessons_1000_frame_median_ms: X ms
#   lessons_1000_build_ms: X ms
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/bench/lib.sh
bin_dir="${ESTANTE_BIN_DIR:-build/bin}"
bench_work
run_showing_log_on_failure "shelf bench" env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin_dir/shelf_bench"
