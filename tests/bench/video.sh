#!/usr/bin/env bash
# The catalogue video player on a fixed clip made here (1280 x 720, H.264, 30 frames per second,
# 10 s, a moving picture and a tone): prepare to HUD, the frame time at full size on the
# headless software renderer, dropped pictures, and CPU time against Debian's mpv command.
#   video_prepare_to_hud_median_ms / video_720p_frame_median_ms / video_dropped_percent /
#   video_cpu_vs_mpv_ratio
set -euo pipefail
cd "$(dirname "$0")/../.."
bin_dir="${ESTANTE_BIN_DIR:-build/bin}"
if ! command -v ffmpeg >/dev/null; then
  echo "video: ffmpeg is missing, no clip to measure with" >&2
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=1280x720:rate=30:duration=10 \
  -f lavfi -i sine=frequency=440:duration=10 -shortest -c:v libx264 -preset veryfast -pix_fmt yuv420p \
  -c:a aac "$work/clip720.mp4"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin_dir/video_bench" "$work/clip720.mp4" 2>"$work/err" || {
  cat "$work/err" >&2
  exit 1
}
grep "video bench" "$work/err" >&2 || true
