#!/usr/bin/env bash
# HTTP client: a 200 MB loopback download into a file, against `curl -s -o` of the same address,
# over plain HTTP and over TLS. Prints the median of five rounds each and the ratio (client / curl).
set -euo pipefail
cd "$(dirname "$0")/../.."
bin_dir="${ESTANTE_BIN_DIR:-build/bin}"
"$bin_dir/net_download_bench"
