#!/usr/bin/env bash
# The bookshelf with 100 covers and the lessons screen of a folder with 1000 lessons, headless:
# the median frame (engine steps plus a full redraw at 1280 x 720) of each, and the median time
# to build the 1000-lesson listing.
#   shelf_100_covers_frame_median_ms: X ms
#   lessons_1000_frame_median_ms: X ms
#   lessons_1000_build_ms: X ms
set -euo pipefail
cd "$(dirname "$0")/../.."
bin_dir="${ESTANTE_BIN_DIR:-build/bin}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# The player's log lines go to stderr; they are shown only when the run fails.
if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin_dir/shelf_bench" 2>"$log"; then
  echo "shelf bench: the run failed" >&2
  tail -20 "$log" >&2
  exit 1
fi
