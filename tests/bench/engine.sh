#!/usr/bin/env bash
# Scene engine and drawing: the median cost of a frame with 300 widgets (engine steps plus a full
# redraw on the headless software renderer, 1280 x 720); then the share of one core that the
# player takes over 10 s while its window shows a static screen, in a virtual X server (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/../.."
bin_dir="${ESTANTE_BIN_DIR:-build/bin}"

SDL_VIDEODRIVER=dummy "$bin_dir/engine_frame_bench"

if ! command -v Xvfb >/dev/null; then
  echo "engine bench: Xvfb is missing (scripts/bootstrap installs it); no window figure" >&2
  exit 0
fi

work=$(mktemp -d)
xvfb_pid="" player_pid=""
cleanup() {
  for pid in $player_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# A static screen: a title, a row of covers with their labels and a button.
mkdir -p "$work/assets/scenes" "$work/data"
echo '["Estatica"]' >"$work/assets/scenes/build.json"
covers=""
for i in 0 1 2 3 4; do
  covers+="${covers:+,}{\"name\": \"Capa$i\", \"rect\": {\"anchor\": \"left\", \"pos\": [$((60 + i * 240)), 0], \"size\": [200, 260]},
    \"components\": [{\"type\": \"Image\", \"color\": [237, 33, 57]}, {\"type\": \"Button\"}],
    \"children\": [{\"name\": \"Nome\", \"rect\": {\"anchor\": \"bottom-stretch\", \"size\": [0, 40]},
      \"components\": [{\"type\": \"Label\", \"text\": \"Livro $i\", \"align\": \"center\", \"color\": [255, 255, 255]}]}]}"
done
cat >"$work/assets/scenes/Estatica.json" <<EOF
{"objects": [{"name": "Tela", "rect": {"anchor": "stretch"}, "components": [{"type": "Canvas", "color": [250, 250, 252]}],
  "children": [
    {"name": "Titulo", "rect": {"anchor": "top", "pos": [0, 30], "size": [900, 60]},
     "components": [{"type": "Label", "text": "Estante", "size": 40, "bold": true, "align": "center", "color": [237, 33, 57]}]},
    $covers]}]}
EOF

# A free display number.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$bin_dir/estante" --data-dir "$work/data" \
  --assets "$work/assets" --audio-out null >"$work/player.log" 2>&1 &
player_pid=$!
# Up once the screen is loaded; then a second for the first frames to settle.
for _ in $(seq 100); do grep -q "SCENE ::: Estatica" "$work/player.log" && break; sleep 0.1; done
if ! grep -q "SCENE ::: Estatica" "$work/player.log"; then
  echo "engine bench: the player did not come up under Xvfb:" >&2
  cat "$work/player.log" >&2
  exit 1
fi
sleep 1

cpu_ticks() { sed 's/^.*) //' "/proc/$player_pid/stat" | awk '{print $12 + $13}'; }
ticks_per_second=$(getconf CLK_TCK)
before=$(cpu_ticks)
started=$(date +%s.%N)
sleep 10
after=$(cpu_ticks)
ended=$(date +%s.%N)
awk -v t="$((after - before))" -v hz="$ticks_per_second" -v s="$started" -v e="$ended" \
  'BEGIN { printf "static_window_cpu_percent: %.2f %%\n", 100 * t / hz / (e - s) }'
