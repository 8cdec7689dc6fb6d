#!/usr/bin/env bash
# Start-up of a returning user, headless, with the stand-in school server on loopback. The
# benchmark notes the wall clock just before execve in ESTANTE_BENCH_EXEC_NS; the player prints
# when main began, when its first frame and when the bookshelf's first frame were drawn, counted
# from that exec (startup_trace lines). Median of 11 runs after one warm-up run that writes the
# saved records, as the user's earlier launches did. Beside it, side by side in the same run:
# a minimal program of ours that links SDL2 only and opens the same screen with the same renderer
# and draws one frame; `estante --help` as a whole process; the memory of the bookshelf at rest
# (PSS summed over the player's processes).
#   startup_whole_process_median_ms: X ms        exec to the bookshelf's first frame drawn
#   startup_exec_to_main_median_ms: X ms
#   startup_main_to_first_frame_median_ms: X ms
#   startup_first_frame_to_shelf_median_ms: X ms
#   startup_minimal_sdl_median_ms: X ms
#   startup_vs_minimal_ratio: X
#   help_whole_process_median_ms: X ms
#   shelf_rest_pss_mib: X MiB
#   startup_returning_user_median_ms: X ms       exec to the process's end (quit on that frame)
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
  ESTANTE_BENCH_EXEC_NS="${EPOCHREALTIME/./}000" "$estante" --headless --data-dir "$data" --audio-out null \
    --set "production_server=127.0.0.1:$port" --set "ca_file=$content/tls/ca.pem" \
    --set "select_key=$key" --set "probe_address=https://127.0.0.1:$port/probe" \
    --script "$here/startup/returning_user.txt" > /dev/null 2> "$work/run.err"
}

median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] }'; }
# mark NAME: that startup_trace mark of the last run, in ms since the exec
mark() { awk -v m="$1" '$1 == "startup_trace" { n = $2; for (i = 3; i < NF; i++) n = n " " $i; if (n == m) print $NF }' "$work/run.err"; }
# now_us: the wall clock in microseconds
now_us() { echo "${EPOCHREALTIME/./}"; }

run || { echo "startup.sh: the warm-up run failed" >&2; cat "$work/run.err" >&2; exit 1; }
minimal="$bin_dir/startup_minimal_sdl"
: > "$work/whole"; : > "$work/main"; : > "$work/first"; : > "$work/shelf"; : > "$work/end"; : > "$work/minimal"; : > "$work/help"
for _ in $(seq 11); do
  start=$(now_us)
  run || { echo "startup.sh: a run failed" >&2; cat "$work/run.err" >&2; exit 1; }
  end=$(now_us)
  echo "$(( end - start ))" | awk '{ print $1 / 1000 }' >> "$work/end"
  main=$(mark main); first=$(mark first_frame); shelf=$(mark "scene telaLivros")
  [ -n "$shelf" ] || { echo "startup.sh: no bookshelf frame in the trace" >&2; cat "$work/run.err" >&2; exit 1; }
  echo "$shelf" >> "$work/whole"; echo "$main" >> "$work/main"
  awk -v a="$main" -v b="$first" 'BEGIN { print b - a }' >> "$work/first"
  awk -v a="$first" -v b="$shelf" 'BEGIN { print b - a }' >> "$work/shelf"

  start=$(now_us)
  SDL_VIDEODRIVER=dummy "$minimal" || { echo "startup.sh: the minimal program failed" >&2; exit 1; }
  end=$(now_us)
  echo "$(( end - start ))" | awk '{ print $1 / 1000 }' >> "$work/minimal"

  start=$(now_us)
  "$estante" --help > /dev/null
  end=$(now_us)
  echo "$(( end - start ))" | awk '{ print $1 / 1000 }' >> "$work/help"
done
whole=$(median < "$work/whole"); minimal_ms=$(median < "$work/minimal")
echo "startup_whole_process_median_ms: $whole ms"
echo "startup_exec_to_main_median_ms: $(median < "$work/main") ms"
echo "startup_main_to_first_frame_median_ms: $(median < "$work/first") ms"
echo "startup_first_frame_to_shelf_median_ms: $(median < "$work/shelf") ms"
echo "startup_minimal_sdl_median_ms: $minimal_ms ms"
awk -v a="$whole" -v b="$minimal_ms" 'BEGIN { printf "startup_vs_minimal_ratio: %.2f\n", a / b }'
echo "help_whole_process_median_ms: $(median < "$work/help") ms"

# The bookshelf at rest: a run that waits there, its PSS read once the media core is up.
cat > "$work/rest.txt" <<'SCRIPT'
wait-scene telaLivros 20
wait 3
quit
SCRIPT
"$estante" --headless --data-dir "$data" --audio-out null \
  --set "production_server=127.0.0.1:$port" --set "ca_file=$content/tls/ca.pem" \
  --set "select_key=$key" --set "probe_address=https://127.0.0.1:$port/probe" \
  --script "$work/rest.txt" > /dev/null 2> "$work/rest.err" &
rest_pid=$!
sleep 2.5
pss_kb=0
for pid in $rest_pid $(pgrep -P "$rest_pid" || true); do
  kb=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
  pss_kb=$(( pss_kb + ${kb:-0} ))
done
wait "$rest_pid" || true
awk -v kb="$pss_kb" 'BEGIN { printf "shelf_rest_pss_mib: %.1f MiB\n", kb / 1024 }'
echo "startup_returning_user_median_ms: $(median < "$work/end") ms"
