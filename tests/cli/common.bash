# Sourced by the srwcli tests: a work folder removed on exit, the failure
# flag, and `check`, which runs a command with its output in $out and $err
# and fails when its exit code is not the one expected.
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out
err=$work/err
check() { # expected-code description command...
  local want=$1 what=$2; shift 2
  "$@" >"$out" 2>"$err"
  local got=$?
  if [ "$got" != "$want" ]; then echo "FAIL: $what: exit $got, expected $want"; cat "$err"; fail=1; fi
}
