#!/usr/bin/env bash
# srwcli words: amounts in words, hryvnias by default, other currencies from
# valnames.txt of the data folder.
set -u
cli=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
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
expect 0 "Сто гривень 00 коп." "style 0" words "100,00"
expect 0 "Гривень Сто  коп.00" "style 1" words "100,00" --style 1
expect 0 "Двадцять одна тисяча гривень" "Ukrainian style 3" words 21000 --style 3
expect 0 "Один миллион одна тысяча" "plain number" words 1001000 --gender m --lang ru
expect 0 "Одна тысяча двести тридцать четыре доллара США 50 цент." "built-in USD" words "1 234,5" --currency USD --lang ru
expect 0 "Двадцять один фунт стерлінгів 05 пенс." "valnames.txt" -C "$SRW_TEST_DATA_DIR/templates" words "21,05" --currency GBP
# Lower-case codes are codes; one nobody knows fails and is named.
expect 0 "Один доллар США 00 цент." "lower-case code" words 1 --currency usd --lang ru
expect 1 "" "unknown currency" words 10 --currency xyz
grep -q "XYZ" "$tmp/err" || { echo "FAIL: unknown currency not named"; cat "$tmp/err"; fail=1; }
# One rounding rule for amounts in words: to the kopeck, half away from
# zero, the same in words and in @SUMP of a template.
expect 0 "Одна гривня 00 коп." "half a kopeck up" words 0.995
mkdir -p "$tmp/books"
printf '10\t10\t150\t@SUMP(0.995;0)\r\n10\t20\t150\t@SUMP(2.675;0)\r\n' >"$tmp/books/W.REP"
(cd "$tmp/books" && "$cli" template run W.REP --year 2025 --month 1) >"$tmp/sump" 2>"$tmp/err" ||
  { echo "FAIL: template with @SUMP"; cat "$tmp/err"; fail=1; }
for amount in 0.995 2.675; do
  words=$("$cli" words "$amount" --lang ru)
  grep -qxF "$words" <(sed 's/^ *//; s/ *$//' "$tmp/sump") ||
    { echo "FAIL: words $amount ('$words') and @SUMP differ:"; cat "$tmp/sump"; fail=1; }
done
expect 2 "" "not a number" words abc
expect 2 "" "style out of range" words 1 --style 6
expect 2 "" "gender with currency" words 1 --gender f --currency USD
exit $fail
