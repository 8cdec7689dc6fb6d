#!/usr/bin/env bash
# Media player latencies: load to first sound, video prepare to first picture, frame drawing.
# Makes its samples with ffmpeg in a temporary folder; runs build/bin/media_bench.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin="${ESTANTE_BENCH_BIN:-build/bin}/media_bench"
if ! command -v ffmpeg >/dev/null; then
  echo "media: ffmpeg is missing, no samples to measure with" >&2
  exit 0
fi
samples=$(mktemp -d)
trap 'rm -rf "$samples"' EXIT
sample() { ffmpeg -nostdin -v error -y "$@"; }
sample -f lavfi -i sine=frequency=440:duration=3 "$samples/sine.ogg"
sample -f lavfi -i testsrc=size=160x120:rate=25:duration=2 -f lavfi -i sine=frequency=440:duration=5 \
  -shortest -pix_fmt yuv420p "$samples/video.mp4"
sample -f lavfi -i testsrc=size=1280x720:rate=25:duration=2 -pix_fmt yuv420p "$samples/video720.mp4"
"$bin" "$samples"
