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
exit $fail
