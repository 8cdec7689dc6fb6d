#!/usr/bin/env bash
# The download pipeline on a 300 MB book of 300 tracks from the stand-in school server over
# loopback HTTPS, against `curl -o` then `unzip -q` of the same archive from the same server in
# the same run (the server's first request builds the archive and is left out of both).
#   pipeline_300mb_ms, curl_unzip_300mb_ms, pipeline_ratio (pipeline / curl + unzip),
#   pipeline_peak_mib_above_idle, pipeline_longest_frame_gap_ms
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
