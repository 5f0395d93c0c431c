#!/usr/bin/env bash
# srwcli dbf info|dump on a small table made byte by byte.
set -u
cli=$1
. "$(dirname "$0")/common.bash"

zeros() { head -c "$1" /dev/zero; }
{
  printf '\x03\x7c\x01\x0f\x02\x00\x00\x00\x61\x00\x0a\x00'; zeros 20
  printf 'NAME'; zeros 7; printf 'C'; zeros 4; printf '\x05\x00'; zeros 14
  printf 'N'; zeros 10; printf 'N'; zeros 4; printf '\x04\x00'; zeros 14
  printf '\x0d'
  printf ' abc    12'
  printf '*\x8f\xe0\xa8    -3'
  printf '\x1a'
} >"$work/t.dbf"


check 0 "info" "$cli" dbf info "$work/T.DBF"
grep -qx $'records\t2' "$work/out" || { echo "FAIL: info has no record count"; cat "$work/out"; fail=1; }
grep -qx $'field\tNAME\tC\t5\t0\t0' "$work/out" || { echo "FAIL: info lacks field NAME"; fail=1; }
grep -qx $'end_mark\tok' "$work/out" || { echo "FAIL: info: end mark"; fail=1; }
grep -q '^problem' "$work/out" && { echo "FAIL: info reports a problem in a sound table"; fail=1; }

check 0 "dump" "$cli" dbf dump "$work/t.dbf"
expected=$'#\tdeleted\tNAME\tN\n1\t0\tabc  \t  12\n2\t1\tПри  \t  -3'
[ "$(cat "$work/out")" = "$expected" ] || { echo "FAIL: dump"; cat "$work/out"; fail=1; }

# A count the file is too short for: read-only, said on stderr and in info.
printf '\x05' | dd of="$work/t.dbf" bs=1 seek=4 conv=notrunc status=none
check 0 "info of a short file" "$cli" dbf info "$work/t.dbf"
grep -q '^problem' "$work/out" || { echo "FAIL: info does not report the short file"; fail=1; }
check 0 "dump of a short file" "$cli" dbf dump "$work/t.dbf"
[ "$(wc -l <"$work/out")" = 3 ] || { echo "FAIL: dump of a short file"; cat "$work/out"; fail=1; }

head -c 20 "$work/t.dbf" >"$work/broken.dbf"
check 1 "damaged header" "$cli" dbf info "$work/broken.dbf"
[ -s "$work/err" ] || { echo "FAIL: no message for a damaged header"; fail=1; }
grep -qx $'size\t20' "$work/out" && grep -q '^problem' "$work/out" || { echo "FAIL: info of a damaged header"; cat "$work/out"; fail=1; }
check 1 "missing file" "$cli" dbf dump "$work/none.dbf"
check 2 "no file" "$cli" dbf info
check 2 "bad subcommand" "$cli" dbf frob "$work/t.dbf"
exit $fail
