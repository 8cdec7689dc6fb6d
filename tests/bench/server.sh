#!/usr/bin/env bash
# Serving speed of the stand-in school server: a 300 MB book archive sent to curl over loopback
# HTTPS, as the download benchmarks fetch it. The first request builds the archive; the speed is
# the median of five transfers after it.
#   server_archive_300mb_mbps: X MB/s     (MB = 10^6 bytes)
#   server_archive_build_300mb: X s       (the first request, build included)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/bench/lib.sh
server="${SCHOOL_SERVER:-build/bin/school-server}"
bench_work

content="$work/content"
lesson="$content/audio/modulo1/Lição 1"
mkdir -p "$lesson"
for i in 1 2 3; do head -c 100000000 /dev/urandom > "$lesson/Faixa 0$i.mp3"; done
openssl rand -hex 25 > "$content/select-key.txt"

start_school_server "$server" "$content" server.sh
url="https://127.0.0.1:$port/zelvoorlannew/sounds/AudiosPlayer/modulo1.zip"
fetch() { curl -s -o /dev/null --cacert "$content/tls/ca.pem" -w "$1" "$url"; }

build_seconds="$(fetch '%{time_total}')"
speeds=()
for _ in 1 2 3 4 5; do speeds+=("$(fetch '%{speed_download}')"); done
median="$(printf '%s\n' "${speeds[@]}" | sort -g | sed -n 3p)"

awk -v s="$median" 'BEGIN { printf "server_archive_300mb_mbps: %.0f MB/s\n", s / 1e6 }'
awk -v s="$build_seconds" 'BEGIN { printf "server_archive_build_300mb: %.2f s\n", s }'
