#!/usr/bin/env bash
# The programs answer --help and --version anywhere, with or without a
# display, and carry no path of the machine they were built on.
# Usage: command_line_test.sh LANMO RECOGNIZER VERSION MODEL [PATH...]
# MODEL is the model the recognizer must find beside itself.
set -u
lanmo=$1 recognizer=$2 version=$3 model=$4
shift 4
failures=0
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# expect NAME STATUS STDOUT-PATTERN STDERR-PATTERN -- COMMAND...
# An empty pattern means the stream must be empty.
expect() {
  local name=$1 status=$2 out=$3 err=$4
  shift 5
  env -u DISPLAY -u WAYLAND_DISPLAY "$@" >"$scratch/out" 2>"$scratch/err"
  local got=$?
  local ok=1
  [ "$got" -eq "$status" ] || ok=0
  if [ -z "$out" ]; then [ ! -s "$scratch/out" ] || ok=0; else grep -q -- "$out" "$scratch/out" || ok=0; fi
  if [ -z "$err" ]; then [ ! -s "$scratch/err" ] || ok=0; else grep -q -- "$err" "$scratch/err" || ok=0; fi
  if [ "$ok" -eq 0 ]; then
    echo "FAIL $name: status $got"
    sed 's/^/  out: /' "$scratch/out"
    sed 's/^/  err: /' "$scratch/err"
    failures=$((failures + 1))
  fi
}

expect "lanmo --help" 0 "^Usage: lanmo" "" -- "$lanmo" --help
expect "lanmo -h" 0 "^Usage: lanmo" "" -- "$lanmo" -h
expect "lanmo --version" 0 "^lanmo $version\$" "" -- "$lanmo" --version
expect "lanmo without a display" 1 "" "cannot be opened" -- "$lanmo"
expect "lanmo-recognizer --help" 0 "^Usage: lanmo-recognizer" "" -- "$recognizer" --help
expect "lanmo-recognizer --version" 0 "^lanmo-recognizer $version\$" "" -- "$recognizer" --version
expect "lanmo-recognizer with a wrong argument" 2 "" "^Usage: lanmo-recognizer" -- "$recognizer" --nonsense
expect "lanmo-recognizer with a missing model" 1 "" "cannot open handwriting model" -- \
  "$recognizer" --listen 127.0.0.1:0 --model "$scratch/none.model"
# The service finds the model beside its bin folder; SIGTERM ends it.
expect "lanmo-recognizer finds its model" 0 "with $model\$" "" -- \
  timeout --preserve-status 3 "$recognizer" --listen 127.0.0.1:0

# What the loader and the program read, debug information left aside.
for program in "$lanmo" "$recognizer"; do
  objcopy --strip-debug "$program" "$scratch/stripped"
  for path in "$@"; do
    if strings -a "$scratch/stripped" | grep -F -q -- "$path"; then
      echo "FAIL $(basename "$program") holds the build machine's path $path:"
      strings -a "$scratch/stripped" | grep -F -- "$path" | head -5 | sed 's/^/  /'
      failures=$((failures + 1))
    fi
  done
done

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
