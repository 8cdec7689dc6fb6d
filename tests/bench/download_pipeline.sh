#!/usr/bin/env bash
# The download pipeline on a 300 MB book of 300 tracks from the stand-in school server over
# loopback HTTPS, against `curl -o` then `unzip -q` of the same archive from the same server in
# the same run (the server's first request builds the archive and is left out of both).
#   pipeline_300mb_ms, curl_unzip_300mb_ms, pipeline_ratio (pipeline / curl + unzip),
#   pipeline_peak_mib_above_idle, pipeline_longest_frame_gap_ms; then pipeline_vs_curl_only_ratio
# (pipeline / `curl -o` alone), bytes_written_per_content_byte and pipeline_peak_disk_mib_above_book
# (a fresh install on a loop-mounted ext4 file system, when it can be mounted), and
# pipeline_throttled_vs_rate_ratio (the server's rate fault at 20 MB/s, wall time / (size / rate)).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/bench/lib.sh
bin_dir="${ESTANTE_BIN_DIR:-build/bin}"
server="${SCHOOL_SERVER:-$bin_dir/school-server}"
bench_work

book=9
content="$work/content"
for lesson in $(seq 1 10); do
  folder="$content/audio/modulo$book/Lição $lesson"
  mkdir -p "$folder"
  for track in $(seq -w 1 30); do head -c 1000000 /dev/urandom > "$folder/Faixa $track.mp3"; done
done
echo "$book|Livro grande|$book|x|x|1|S|X|1" > "$content/books.txt"
openssl rand -hex 25 > "$content/select-key.txt"

start_school_server "$server" "$content" download_pipeline.sh
ca="$content/tls/ca.pem"
url="https://127.0.0.1:$port/zelvoorlannew/sounds/AudiosPlayer/modulo$book.zip"
curl -s -o /dev/null --cacert "$ca" "$url"  # builds the archive

now_ms() { date +%s%3N; }
mkdir -p "$work/curl"
start="$(now_ms)"
curl -s -o "$work/curl/modulo$book.zip" --cacert "$ca" "$url"
unzip -q "$work/curl/modulo$book.zip" -d "$work/curl"
curl_unzip_ms=$(( $(now_ms) - start ))
rm -rf "$work/curl"

figures="$("$bin_dir/download_pipeline_bench" --port "$port" --ca "$ca" --work "$work/player" --book "$book" \
  --tracks 300 --label 300mb 2> "$work/bench-err")" || { cat "$work/bench-err" >&2; exit 1; }
echo "$figures"
pipeline_ms="$(sed -n 's/^pipeline_300mb_ms: \([0-9.]*\) ms$/\1/p' <<< "$figures")"
echo "curl_unzip_300mb_ms: $curl_unzip_ms ms"
awk -v p="$pipeline_ms" -v c="$curl_unzip_ms" 'BEGIN { printf "pipeline_ratio: %.2f x\n", p / c }'

# `curl -o` alone of the same archive: what the pipeline would take with the unpacking hidden
# under the transfer. One sample of each swings with the machine's load, so the ratio is the
# median of five rounds, the pipeline and curl going first in turn, each on a fresh folder.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
curl_once() {
  mkdir -p "$work/curl"
  local t0; t0="$(now_ms)"
  curl -s -o "$work/curl/modulo$book.zip" --cacert "$ca" "$url"
  echo $(( $(now_ms) - t0 )) >> "$work/curl-only"
  archive_bytes="$(stat -c %s "$work/curl/modulo$book.zip")"
  rm -rf "$work/curl"
}
pipeline_once() {
  "$bin_dir/download_pipeline_bench" --port "$port" --ca "$ca" --work "$work/round" --book "$book" \
    --tracks 300 --label 300mb 2> "$work/bench-err" | sed -n 's/^pipeline_300mb_ms: \([0-9.]*\) ms$/\1/p' \
    >> "$work/pipeline-only" || { cat "$work/bench-err" >&2; exit 1; }
  rm -rf "$work/round"
}
for round in 1 2 3 4 5; do
  if (( round % 2 )); then curl_once; pipeline_once; else pipeline_once; curl_once; fi
done
awk -v p="$(median < "$work/pipeline-only")" -v c="$(median < "$work/curl-only")" \
  'BEGIN { printf "pipeline_vs_curl_only_ratio: %.2f x\n", p / c }'

# A fresh install onto a loop-mounted ext4 file system: bytes written per byte of content (the
# file system's lifetime_write_kbytes after sync, before and after) and the peak disk use above
# the installed book (sampled during the download). Needs root for the mount; skipped otherwise.
if truncate -s 2G "$work/disk.img" && mkfs.ext4 -q -F "$work/disk.img" && mkdir -p "$work/disk" &&
   mount -o loop "$work/disk.img" "$work/disk" 2>/dev/null; then
  trap 'umount "$work/disk" 2>/dev/null || true; bench_cleanup' EXIT
  device="$(basename "$(findmnt -n -o SOURCE "$work/disk")")"
  written_kib() { sync; cat "/sys/fs/ext4/$device/lifetime_write_kbytes"; }
  used_bytes() { df -B1 --output=used "$work/disk" | tail -1 | tr -d ' '; }
  before_kib="$(written_kib)"
  base_used="$(used_bytes)"
  ( peak=0; while :; do u="$(used_bytes)"; [ "$u" -gt "$peak" ] && peak="$u" && echo "$peak" > "$work/peak"; sleep 0.01; done ) &
  sampler=$!
  "$bin_dir/download_pipeline_bench" --port "$port" --ca "$ca" --work "$work/disk/player" --book "$book" \
    --tracks 300 --label disk > /dev/null 2> "$work/bench-err" || { kill "$sampler"; cat "$work/bench-err" >&2; exit 1; }
  kill "$sampler"; wait "$sampler" 2>/dev/null || true
  after_kib="$(written_kib)"
  content_bytes="$(du -sb "$work/disk/player/raiz" | cut -f1)"
  final_used="$(used_bytes)"
  awk -v w="$(( (after_kib - before_kib) * 1024 ))" -v c="$content_bytes" \
    'BEGIN { printf "bytes_written_per_content_byte: %.2f x\n", w / c }'
  # The installed book is a state of the download too: a download shorter than the samples'
  # spacing, or blocks the file system counts only once written back, leave the peak no lower.
  awk -v p="$(cat "$work/peak")" -v f="$final_used" \
    'BEGIN { if (p < f) p = f; printf "pipeline_peak_disk_mib_above_book: %.1f MiB\n", (p - f) / 1048576 }'
  umount "$work/disk"
fi

# The same download throttled by the server to 20 MB/s: its wall time against size / rate.
rate=20000000
kill "$school_server_pid"; wait "$school_server_pid" 2>/dev/null || true
start_school_server "$server" "$content" download_pipeline.sh --fault "archive:rate:$rate"
throttled="$("$bin_dir/download_pipeline_bench" --port "$port" --ca "$ca" --work "$work/throttled" --book "$book" \
  --tracks 300 --label throttled 2> "$work/bench-err")" || { cat "$work/bench-err" >&2; exit 1; }
throttled_ms="$(sed -n 's/^pipeline_throttled_ms: \([0-9.]*\) ms$/\1/p' <<< "$throttled")"
awk -v t="$throttled_ms" -v b="$archive_bytes" -v r="$rate" \
  'BEGIN { printf "pipeline_throttled_vs_rate_ratio: %.2f x\n", t / (b / r * 1000) }'
