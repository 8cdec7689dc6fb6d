#!/usr/bin/env bash
# The video catalogue: a folder of 500 videos with 100 saved video downloads opened with a tap
# (to its first frame drawn, then the median frame), and one 500 MB video downloaded over
# loopback HTTP from the tap to the file closed and recorded, against curl -o of the same file
# from the same server in the same run, with the longest gap between frames meanwhile.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin_dir="${ESTANTE_BIN_DIR:-build/bin}"
source tests/bench/lib.sh
bench_work
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy run_showing_log_on_failure video_download \
  "$bin_dir/video_download_bench" "$work"
