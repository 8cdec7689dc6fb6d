#!/usr/bin/env bash
# Zip extraction: a 200 MB archive of 300 entries through extract_zip against `unzip -q -o`
# (median of five rounds each, and their ratio), and the extraction's peak memory above idle.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin_dir="${ESTANTE_BIN_DIR:-build/bin}"
"$bin_dir/platform_io_bench"
