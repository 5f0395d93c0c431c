#!/usr/bin/env bash
# srwcli eval: the value on stdout, a failure on stderr with exit 1, bad usage exit 2.
set -u
cli=$1
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
expect() { # code stdout-expected description args...
  local want=$1 out=$2 what=$3; shift 3
  "$cli" "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  if [ "$got" != "$want" ]; then echo "FAIL: $what: exit $got, expected $want"; cat "$tmp/err"; fail=1; return; fi
  if [ "$(cat "$tmp/out")" != "$out" ]; then echo "FAIL: $what: printed '$(cat "$tmp/out")', expected '$out'"; fail=1; fi
}
expect 0 "14" "precedence" eval "2+3*4"
expect 0 "-4" "leading minus" eval "-2^2"
expect 0 "10" "names with arguments" eval "X(3)*X(4)/100+X(5)" --name "X(3)=1.5" --name "x(4)=200" --name "X(5)=7"
expect 0 "1" "unknown names are 0" eval "NOSUCH+1"
expect 0 "2469" "comma and blank separators" eval "1 234,5*2" --decimal , --thousands " "
expect 0 "1,5" "result in the decimal separator" eval "3/2" --decimal ,
expect 1 "" "syntax error" eval "2*(3"
grep -q "помилка розрахунку: 2\*(3" "$tmp/err" || { echo "FAIL: no Ukrainian message"; fail=1; }
expect 1 "" "division by zero" eval "7+10/0" --lang ru
grep -q "ошибка расчета: 7+10/0" "$tmp/err" || { echo "FAIL: no Russian message"; fail=1; }
# The template functions that need no data folder; those that read one are
# refused by name instead of giving 0.
expect 0 "8" "@MAX" eval "@MAX(3,7)+1"
expect 0 "0.667" "@ROUND with digits" eval "@ROUND(2/3,3)"
expect 0 "7" "@INT" eval "@INT(7.9)"
expect 0 "-1" "@MIN of an expression" eval "@MIN(@ABS(0-2),0-1)"
expect 0 "29" "@CKDM of February 2004" eval "@CKDM(2,2004)"
expect 0 "5" "@IF" eval "@IF(2>1;5;6)"
expect 1 "" "@RATE needs the directories" eval "@RATE(Q,USD)+1"
grep -q "@RATE" "$tmp/err" || { echo "FAIL: @RATE not named"; cat "$tmp/err"; fail=1; }
expect 1 "" "a ledger function" eval "S(301,1,1)*2"
grep -q "\bS\b" "$tmp/err" || { echo "FAIL: S not named"; cat "$tmp/err"; fail=1; }
expect 1 "" "a currency code is a rate" eval "usd*2"
grep -q "USD" "$tmp/err" || { echo "FAIL: USD not named"; cat "$tmp/err"; fail=1; }
expect 0 "3" "a name given wins" eval "USD*3" --name USD=1
expect 2 "" "no expression" eval
expect 2 "" "bad name" eval "X" --name "X=abc"
expect 2 "" "bad language" eval "1" --lang de
rm -f "$tmp/out" "$tmp/err"
exit $fail
