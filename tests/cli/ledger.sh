#!/usr/bin/env bash
# A demo company end to end: recalculate the year, then the General Ledger
# of every month must balance (debit turnovers = credit turnovers, closing
# debit rests = closing credit rests over the balance accounts).
set -u
cli=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
"$cli" -q demo "$dir/co" --year 2024 --transactions 6000 >/dev/null || { echo "FAIL: demo"; exit 1; }
cd "$dir/co" || exit 1
# Journals written within the last moments count as changed after any
# computation (file times are not finer than that on every share).
sleep 2
"$cli" -q recalc --year 2024 --from 1 --to 12 >/dev/null || { echo "FAIL: recalc"; exit 1; }
for m in 1 6 12; do
  if ! "$cli" report turnover --year 2024 --month $m >"$dir/t.tsv" 2>"$dir/err"; then
    echo "FAIL: report turnover month $m"; cat "$dir/err"; fail=1; continue
  fi
  head -1 "$dir/t.tsv" | grep -q $'^account\tname\ttype\tsummary' || { echo "FAIL: header month $m"; fail=1; }
  awk -F'\t' -v m=$m 'NR>1 && $4==0 && $3!="F" {td+=$7; tc+=$8; cd+=$9; cc+=$10}
      END { if ((td-tc)^2 > 1e-4 || (cd-cc)^2 > 1e-4 || td == 0) {
              printf "FAIL: month %d unbalanced: turn %.2f/%.2f close %.2f/%.2f\n", m, td, tc, cd, cc; exit 1 } }' \
      "$dir/t.tsv" || fail=1
done
# Closing March: the set reads back, and a transaction for March is refused.
"$cli" close-month --year 2024 --month 3 >"$dir/c.tsv" || { echo "FAIL: close-month"; fail=1; }
grep -q $'^03\tclosed' "$dir/c.tsv" || { echo "FAIL: March not closed"; fail=1; }
printf '5\tD-1\t100\t0\t301\t\t\t361\t\t\t0\n' >"$dir/imp.txt"
if "$cli" import-text "$dir/imp.txt" --year 2024 --month 3 >/dev/null 2>&1; then
  echo "FAIL: a transaction was accepted into a closed month"; fail=1
fi
"$cli" import-text "$dir/imp.txt" --year 2024 --month 4 >/dev/null 2>&1 || { echo "FAIL: the same line refused in an open month"; fail=1; }
exit $fail
