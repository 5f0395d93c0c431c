#!/usr/bin/env bash
# srwcli follows Unix habits: --help lists commands, bad usage exits 2.
set -u
cli=$1
fail=0
check() { # expected-code description command...
  local want=$1 what=$2; shift 2
  "$@" >/tmp/srwcli.out.$$ 2>/tmp/srwcli.err.$$
  local got=$?
  if [ "$got" != "$want" ]; then echo "FAIL: $what: exit $got, expected $want"; cat /tmp/srwcli.err.$$; fail=1; fi
}
check 0 "--help" "$cli" --help
grep -q '^commands:' /tmp/srwcli.out.$$ || { echo "FAIL: --help lists no commands"; fail=1; }
check 2 "unknown option" "$cli" --frobnicate
grep -q 'unknown option' /tmp/srwcli.err.$$ || { echo "FAIL: no message for unknown option"; fail=1; }
check 2 "unknown command" "$cli" frobnicate
check 2 "no command" "$cli"
check 1 "-C to a missing folder" "$cli" -C /nonexistent-folder-for-test version
rm -f /tmp/srwcli.out.$$ /tmp/srwcli.err.$$
exit $fail
