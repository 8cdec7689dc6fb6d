#!/usr/bin/env bash
# The download screen with 223 books listed and their covers cached: the median cost of a frame
# (engine steps plus a full headless redraw at 1280 x 720); and with 10 000 books, the time from the
# load of the screen to its first frame with every book's control built.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin_dir="${ESTANTE_BIN_DIR:-build/bin}"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin_dir/download_screen_bench" 2>/dev/null
