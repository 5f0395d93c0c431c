#!/usr/bin/env bash
# srwcli follows Unix habits: --help lists commands, bad usage exits 2.
set -u
cli=$1
. "$(dirname "$0")/common.bash"
check 0 "--help" "$cli" --help
grep -q '^commands:' "$out" || { echo "FAIL: --help lists no commands"; fail=1; }
check 2 "unknown option" "$cli" --frobnicate
grep -q 'unknown option' "$err" || { echo "FAIL: no message for unknown option"; fail=1; }
check 2 "unknown command" "$cli" frobnicate
check 2 "no command" "$cli"
check 1 "-C to a missing folder" "$cli" -C /nonexistent-folder-for-test version

# Every command's own --help says more than its synopsis: each option the
# synopsis names is explained, and an example is given.
commands=$(awk '/^commands:/ {on=1; next} on && /^  [a-z]/ {print $1} /^$/ && on {on=0}' <("$cli" --help))
[ -n "$commands" ] || { echo "FAIL: no commands found in --help"; fail=1; }
for c in $commands; do
  check 0 "$c --help" "$cli" "$c" --help
  grep -q '^usage: srwcli '"$c" "$out" || { echo "FAIL: $c --help has no usage line"; fail=1; }
  grep -q '^example: ' "$out" || { echo "FAIL: $c --help has no example"; fail=1; }
  grep -q '^exit codes:' "$out" || { echo "FAIL: $c --help names no exit codes"; fail=1; }
  for opt in $(head -1 "$out" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    [ "$(grep -c -- "$opt" "$out")" -ge 2 ] || { echo "FAIL: $c --help does not explain $opt"; fail=1; }
  done
done
exit $fail
