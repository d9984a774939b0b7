#!/bin/sh
# `lanmo --ibus` with its stderr thrown away, as ibus-daemon starts it, still
# says why it ends: in its log file; on a terminal the words stay there.
set -eu
lanmo=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
fail() { echo "$*" >&2; exit 1; }

# No display: the panel ends at once with its reason.
if env -i HOME="$home" "$lanmo" --ibus 2>/dev/null; then fail "lanmo ran without a display"; fi
log="$home/.local/state/lanmo/ibus-engine.log"
[ -f "$log" ] || fail "no log file $log"
grep -q "X display" "$log" || fail "the log lacks the reason: $(cat "$log")"
[ "$(stat -c %a "$log")" = 600 ] || fail "the log is readable by others"

# The next start replaces the last one's log.
echo "an old line" >"$log"
env -i HOME="$home" "$lanmo" --ibus 2>/dev/null || true
if grep -q "an old line" "$log"; then fail "the log of an earlier start was kept"; fi

# Watched from a terminal (or ibus-daemon --verbose): nothing is redirected.
env -i HOME="$home" XDG_STATE_HOME="$home/state" "$lanmo" --ibus 2>"$home/err" || true
grep -q "X display" "$home/err" || fail "stderr was taken from the terminal"
[ ! -e "$home/state/lanmo/ibus-engine.log" ] || fail "a log file was made beside a terminal"
