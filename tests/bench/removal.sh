#!/usr/bin/env bash
# Removing a book of 300 tracks from the bookshelf, headless with every frame drawn: the median
# time from the confirmed password to the reloaded shelf.
#   removal_300_tracks_median_ms: X ms
set -euo pipefail
cd "$(dirname "$0")/../.."
bin_dir="${ESTANTE_BIN_DIR:-build/bin}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# The player's log lines go to stderr; they are shown only when the run fails.
if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin_dir/removal_bench" 2>"$log"; then
  echo "removal bench: the run failed" >&2
  tail -20 "$log" >&2
  exit 1
fi
