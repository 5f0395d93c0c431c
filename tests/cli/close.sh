#!/usr/bin/env bash
# srwcli close-month and year-end on the demo company's folder.
set -u
cli=$1
. "$(dirname "$0")/common.bash"
state() { awk -F'\t' -v k="$1" '$1 == k { print $2 }' "$out"; }

# An empty ledger file A of 2025: header, seven field descriptors, end marks.
field() { # name length
  printf '%s' "$1"; head -c $((11 - ${#1})) /dev/zero; printf 'C\0\0\0\0'
  printf "\\$(printf '%03o' "$2")"; head -c 15 /dev/zero
}
make_ledger() {
  { printf '\003\175\001\001\0\0\0\0\001\001\050\0'; head -c 20 /dev/zero
    field SH 3; field SUBSH 3; field MONTH 1
    field DEBET 8; field CREDIT 8; field SLDDT 8; field SLDCT 8
    printf '\015\032'; } >"$1"
}

check 0 "demo" "$cli" demo "$work/d" --year 2025 --transactions 40
check 2 "month missing" "$cli" -C "$work/d" close-month --year 2025
check 2 "month out of range" "$cli" -C "$work/d" close-month --year 2025 --month 13
check 2 "year missing" "$cli" -C "$work/d" year-end
check 1 "no ledger yet" "$cli" -C "$work/d" close-month --year 2025 --month 3
grep -q -e 'рассчитать Главную Книгу' -e 'розрахувати Головну Книгу' "$err" || { echo "FAIL: no ledger message"; cat "$err"; fail=1; }

make_ledger "$work/d/mA25.dbf"
size=$(wc -c <"$work/d/mA25.dbf")
check 0 "close March" "$cli" -C "$work/d" close-month --year 2025 --month 3
[ "$(state 03)" = closed ] || { echo "FAIL: March $(state 03)"; fail=1; }
[ "$(state 04)" = open ] || { echo "FAIL: April $(state 04)"; fail=1; }
[ "$(od -An -tu1 -j12 -N2 "$work/d/mA25.dbf" | tr -s ' ')" = " 8 0" ] || { echo "FAIL: header bytes"; fail=1; }
[ "$(wc -c <"$work/d/mA25.dbf")" = "$size" ] || { echo "FAIL: file A changed size"; fail=1; }
check 0 "close May" "$cli" -C "$work/d" close-month --year 2025 --month 5
[ "$(state 03)/$(state 05)" = closed/closed ] || { echo "FAIL: March and May"; fail=1; }
check 0 "reopen March" "$cli" -C "$work/d" close-month --year 2025 --month 3 --reopen
[ "$(state 03)/$(state 05)" = open/closed ] || { echo "FAIL: after reopening"; fail=1; }
[ "$(od -An -tu1 -j12 -N2 "$work/d/mA25.dbf" | tr -s ' ')" = " 32 0" ] || { echo "FAIL: header bytes after reopening"; fail=1; }

# The ledger of 2025 is not current: no one can answer the recalculation
# question here, so the year end stops and writes nothing of 2026.
check 1 "year end on a stale ledger" "$cli" -C "$work/d" year-end --year 2025
[ -e "$work/d/shetw26.dbf" ] && { echo "FAIL: the 2026 chart was written"; fail=1; }

# With --recalc the stale months are recalculated first (journals dated
# back: the calculator does not trust a journal written seconds ago).
touch -d '1 hour ago' "$work"/d/bk_*_25.dbf
check 0 "year end with --recalc" "$cli" -C "$work/d" year-end --year 2025 --recalc
[ "$(state 2026)" = done ] || { echo "FAIL: year end said $(cat "$out")"; fail=1; }
for f in shetw26.dbf answ26.dbf; do [ -s "$work/d/$f" ] || { echo "FAIL: $f missing"; fail=1; }; done
[ "$(od -An -tu1 -j12 -N2 "$work/d/mA25.dbf" | tr -s ' ')" = " 32 0" ] || { echo "FAIL: recalculation lost the closed months"; fail=1; }

# Rights other than "Сальдор" refuse both commands.
sed -i 's/^cfgRights=0/cfgRights=1/' "$work/d/SRW.SES"
check 1 "accountant closing" "$cli" -C "$work/d" close-month --year 2025 --month 4
grep -q 'Сальдор' "$err" || { echo "FAIL: rights message"; cat "$err"; fail=1; }
[ "$(od -An -tu1 -j12 -N2 "$work/d/mA25.dbf" | tr -s ' ')" = " 32 0" ] || { echo "FAIL: accountant changed the set"; fail=1; }
check 1 "accountant year end" "$cli" -C "$work/d" year-end --year 2025

exit $fail
