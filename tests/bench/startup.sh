#!/usr/bin/env bash
# Start-up of a returning user, headless, with the stand-in school server on loopback: from the
# process start to the first frame of the bookshelf "telaLivros" (the run quits on that frame,
# so the figure also holds the player's shutdown: an upper bound). Median of 11 runs after one
# warm-up run that writes the saved records, as the user's earlier launches did.
#   startup_returning_user_median_ms: X ms
# ESTANTE_BENCH_BIN points at another build's bin folder (default: build/bin of the release preset).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
bin_dir="${ESTANTE_BENCH_BIN:-$here/../../build/bin}"
estante="$bin_dir/estante"
server="$bin_dir/school-server"
bench_work

# A tiny school: three books, a select key; the server makes its certificate at the first start.
content="$work/content"
mkdir -p "$content"
key="Bench0Key1Sel2Chv3Abc4Def5Ghi6Jkl7Mno8Pqr9StuVwxYz"
printf '%s\n' "$key" > "$content/select-key.txt"
: > "$content/users.txt"
printf '%s\n' "1|Inglês 1|a|b|c|d|e|f|3|" "2|Inglês 2|a|b|c|d|e|f|2|" "3|Espanhol 1|a|b|c|d|e|f|1|" \
  > "$content/books.txt"
printf '/mnt/sdcard,/sdcard' > "$content/caminhos.txt"

start_school_server "$server" "$content" startup.sh

data="$work/data"
mkdir -p "$data/Orlan Audios"
prefs() { "$estante" --data-dir "$data" --prefs set "$@" > /dev/null; }
prefs Pri int 1
prefs Permissoes text S
prefs entrou1vez text entrou
prefs status text O
prefs usuario text coordenador
prefs Midia int 0
prefs ModoOnLine int 0
prefs EscolherSDJa int 1
prefs foiEscolhido text true
prefs CaminhoEscolhido text "$data/Orlan Audios/"

run() {
  "$estante" --headless --data-dir "$data" --audio-out null \
    --set "production_server=127.0.0.1:$port" --set "ca_file=$content/tls/ca.pem" \
    --set "select_key=$key" --set "probe_address=https://127.0.0.1:$port/probe" \
    --script "$here/startup/returning_user.txt" > /dev/null 2> "$work/run.err"
}

run || { echo "startup.sh: the warm-up run failed" >&2; cat "$work/run.err" >&2; exit 1; }
times=()
for _ in $(seq 11); do
  start=$(date +%s%N)
  run || { echo "startup.sh: a run failed" >&2; cat "$work/run.err" >&2; exit 1; }
  end=$(date +%s%N)
  times+=("$(( (end - start) / 1000 ))")
done
median="$(printf '%s\n' "${times[@]}" | sort -n | sed -n 6p)"
awk -v us="$median" 'BEGIN { printf "startup_returning_user_median_ms: %.1f ms\n", us / 1000 }'
