#!/usr/bin/env bash
# The preference store's figures: 101 integer writes in one batch (the download screen opening).
# ESTANTE_BENCH_BIN points at another build's bin folder (default: build/bin of the release preset).
set -euo pipefail
bin_dir="${ESTANTE_BENCH_BIN:-$(dirname "$0")/../../build/bin}"
"$bin_dir/store_bench" --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /^"prefs_101_int_writes.*_median"$/ { printf "prefs_101_int_writes: %.3f ms\n", $3; exit }'
