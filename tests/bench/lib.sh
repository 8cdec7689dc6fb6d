#!/usr/bin/env bash
# Helpers of the benchmark scripts, sourced by them: sourced or run alone it measures nothing.

# bench_work: $work, a fresh folder that is removed at exit, after the school server (if one was
# started) has stopped.
bench_work() {
  work="$(mktemp -d)"
  school_server_pid=""
  trap bench_cleanup EXIT
}

bench_cleanup() {
  if [ -n "$school_server_pid" ]; then
    kill "$school_server_pid" 2>/dev/null || true
    wait "$school_server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}

# start_school_server SERVER CONTENT LABEL [FLAGS...]: starts the stand-in school server on free
# loopback ports with that content folder (and any further flags, a --fault) and sets $port to its
# HTTPS port; exits naming LABEL (with the server's errors) when it does not come up. Needs
# bench_work first.
start_school_server() {
  "$1" --content "$2" --https-port 0 --http-port 0 --quiet "${@:4}" > "$work/out" 2> "$work/err" &
  school_server_pid=$!
  for _ in $(seq 100); do
    grep -q "listening" "$work/out" 2>/dev/null && break
    sleep 0.1
  done
  port="$(sed -n 's|.*listening https://127.0.0.1:\([0-9]*\) .*|\1|p' "$work/out")"
  [ -n "$port" ] || { echo "$3: the server did not start" >&2; cat "$work/err" >&2; exit 1; }
}

# run_showing_log_on_failure LABEL COMMAND...: runs a benchmark whose player log lines go to
# standard error; they are shown only when the run fails. Needs bench_work first.
run_showing_log_on_failure() {
  local label="$1"
  shift
  if ! "$@" 2> "$work/run.log"; then
    echo "$label: the run failed" >&2
    tail -20 "$work/run.log" >&2
    exit 1
  fi
}
