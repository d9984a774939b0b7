#!/usr/bin/env bash
# Resident memory of the panel after it has loaded the real package, against
# a bare Qt widgets program with one window of the same size, on one Xvfb.
set -euo pipefail
build="$1"
display=":$((200 + RANDOM % 50))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
home="$(mktemp -d)"
mkdir -m 700 "$home/run"
trap 'kill $xvfb 2>/dev/null; rm -rf "$home"' EXIT
export DISPLAY="$display" HOME="$home" XDG_RUNTIME_DIR="$home/run"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

rss_kb() { # settled resident size of a program left running for a while
  "$@" >/dev/null 2>&1 &
  local pid=$! before=0 now=1
  sleep 2
  while [ "$now" != "$before" ]; do
    before=$now
    sleep 1
    now=$(awk '/^VmRSS/{print $2}' "/proc/$pid/status")
  done
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$now"
}
panel=$(rss_kb "$build/bin/lanmo")
bare=$(rss_kb "$build/bench/typing/bench_bare_window")
echo "panel_rss_mb: $((panel / 1024))"
echo "bare_qt_rss_mb: $((bare / 1024))"
echo "rss_over_bare_qt_mb: $(( (panel - bare) / 1024 ))"
