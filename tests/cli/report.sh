#!/usr/bin/env bash
# The turnover balance sheet and the balance sheet of a demo company: the
# sheets balance, a period adds up its months, grouping keeps the totals,
# the balance by type and by sections agrees with the sheet, and the printouts carry the
# organisation and the title.
set -u
cli=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
"$cli" -q demo "$dir/co" --year 2024 --transactions 2000 >/dev/null || { echo "FAIL: demo"; exit 1; }
cd "$dir/co" || exit 1
sleep 2
"$cli" -q recalc --year 2024 --from 1 --to 3 >/dev/null || { echo "FAIL: recalc"; exit 1; }

# The total row (last line) of a turnover sheet: opening, turnovers and
# closing rests must each balance.
balanced() {  # file label
  tail -1 "$1" | awk -F'\t' -v l="$2" '{
      if ($2 != "разом" || ($3-$4)^2 > 1e-4 || ($5-$6)^2 > 1e-4 || ($7-$8)^2 > 1e-4 || $5 == 0) {
        printf "FAIL: %s: total row %s\n", l, $0; exit 1 } }'
}
for m in 1 2 3; do
  "$cli" report turnover --year 2024 --month $m --format tsv >"$dir/m$m.tsv" || { echo "FAIL: turnover tsv $m"; fail=1; continue; }
  balanced "$dir/m$m.tsv" "month $m" || fail=1
done
head -1 "$dir/m3.tsv" | grep -q $'^рахунок\tнайменування\t' || { echo "FAIL: sheet header"; fail=1; }

# January to March: opening rests of January, turnovers of the three months,
# closing rests of March.
"$cli" report turnover --year 2024 --month 3 --period year --format tsv >"$dir/y.tsv" || { echo "FAIL: period"; fail=1; }
balanced "$dir/y.tsv" "year" || fail=1
want=$(for m in 1 2 3; do tail -1 "$dir/m$m.tsv"; done | awk -F'\t' '{s+=$5} END {printf "%.2f", s}')
got=$(tail -1 "$dir/y.tsv" | awk -F'\t' '{printf "%.2f", $5}')
[ "$want" = "$got" ] || { echo "FAIL: period turnover $got, months add up to $want"; fail=1; }
[ "$(tail -1 "$dir/y.tsv" | cut -f3)" = "$(tail -1 "$dir/m1.tsv" | cut -f3)" ] || { echo "FAIL: period opening"; fail=1; }
[ "$(tail -1 "$dir/y.tsv" | cut -f7)" = "$(tail -1 "$dir/m3.tsv" | cut -f7)" ] || { echo "FAIL: period closing"; fail=1; }

# Grouped by accounts: the groups add up the sub-accounts, whose rests a
# collapsed summary row nets, so only the turnovers equal the sheet's; the
# grouped sheet balances all the same.
"$cli" report turnover --year 2024 --month 3 --group 3 --format tsv >"$dir/g.tsv" || { echo "FAIL: group"; fail=1; }
balanced "$dir/g.tsv" "grouped" || fail=1
tot() { tail -1 "$1" | awk -F'\t' '{printf "%.2f %.2f", $5, $6}'; }
[ "$(tot "$dir/g.tsv")" = "$(tot "$dir/m3.tsv")" ] || { echo "FAIL: grouped turnovers $(tot "$dir/g.tsv") vs $(tot "$dir/m3.tsv")"; fail=1; }

# Balance by account type: assets = liabilities = the closing rests of the sheet.
"$cli" report balance --year 2024 --month 3 --mode 0 --format tsv >"$dir/b.tsv" || { echo "FAIL: balance"; fail=1; }
close=$(tail -1 "$dir/m3.tsv" | awk -F'\t' '{printf "%.2f", $7}')
tail -1 "$dir/b.tsv" | awk -F'\t' -v c="$close" '{
    if ($2 != "разом актив" || $5 != "разом пасив" || sprintf("%.2f", $3) != c || sprintf("%.2f", $6) != c) {
      printf "FAIL: balance totals %s (sheet %s)\n", $0, c; exit 1 } }' || fail=1
"$cli" report balance --year 2024 --month 3 --format tsv >"$dir/s.tsv" || { echo "FAIL: balance by sections"; fail=1; }
head -1 "$dir/s.tsv" | grep -q $'\tАКТИВИ\t' || { echo "FAIL: sections header"; fail=1; }
# By sections the two sides balance as well, at the sheet's closing rests.
head -1 "$dir/s.tsv" | awk -F'\t' -v c="$close" '{
    if (sprintf("%.2f", $3) != c || sprintf("%.2f", $6) != c) {
      printf "FAIL: sections totals %s (sheet %s)\n", $0, c; exit 1 } }' || fail=1

# Printouts as text.
"$cli" report turnover --year 2024 --month 3 --format text --out "$dir/t.txt" || { echo "FAIL: turnover text"; fail=1; }
grep -q "ТОВ «Демо-Сальдо»" "$dir/t.txt" && grep -q "Оборотний баланс за березень 2024 р." "$dir/t.txt" &&
  grep -q "разом" "$dir/t.txt" || { echo "FAIL: turnover printout"; fail=1; }
# Files are UTF-8 unless --encoding asks for another page.
iconv -f UTF-8 -t UTF-8 "$dir/t.txt" >/dev/null 2>&1 || { echo "FAIL: turnover text is not UTF-8"; fail=1; }
"$cli" report turnover --year 2024 --month 3 --format text --out "$dir/t866.txt" --encoding dos ||
  { echo "FAIL: turnover text --encoding dos"; fail=1; }
iconv -f UTF-8 -t UTF-8 "$dir/t866.txt" >/dev/null 2>&1 && { echo "FAIL: --encoding dos wrote UTF-8"; fail=1; }
"$cli" report turnover --year 2024 --month 3 --format tsv --out "$dir/t1251.tsv" --encoding win ||
  { echo "FAIL: turnover tsv --encoding win"; fail=1; }
iconv -f CP1251 -t UTF-8 "$dir/t1251.tsv" | head -1 | grep -q $'^рахунок\tнайменування\t' ||
  { echo "FAIL: --encoding win"; fail=1; }
"$cli" report balance --year 2024 --month 3 --mode 0 --format text >"$dir/b.txt" || { echo "FAIL: balance text"; fail=1; }
grep -q "На березень 2024 р." "$dir/b.txt" && grep -q "разом актив" "$dir/b.txt" || { echo "FAIL: balance printout"; fail=1; }
# A landscape printout does not change the session's orientation.
before=$(grep -a '^PrOrient=' SRW.SES)
"$cli" report turnover --year 2024 --month 3 --format text --landscape >/dev/null || { echo "FAIL: landscape"; fail=1; }
[ "$(grep -a '^PrOrient=' SRW.SES)" = "$before" ] || { echo "FAIL: orientation saved"; fail=1; }

# PDF, where this build has it.
if "$cli" report balance --year 2024 --month 3 --format pdf --out "$dir/b.pdf" 2>"$dir/pdf.err"; then
  [ "$(head -c 5 "$dir/b.pdf")" = "%PDF-" ] || { echo "FAIL: not a PDF"; fail=1; }
else
  grep -q "no PDF output" "$dir/pdf.err" || { echo "FAIL: pdf"; cat "$dir/pdf.err"; fail=1; }
fi
"$cli" report turnover --year 2024 --month 3 --format pdf >/dev/null 2>&1 && { echo "FAIL: pdf without --out"; fail=1; }

# The raw dump stays as it was.
"$cli" report turnover --year 2024 --month 3 | head -1 | grep -q $'^account\tname\ttype\tsummary' || { echo "FAIL: raw"; fail=1; }

# Bad usage.
for bad in "turnover --year 2024 --month 3 --format xml" "turnover --year 2024 --month 3 --period week --format tsv" \
           "turnover --year 2024 --month 3 --group 7 --format tsv" "balance --year 2024 --month 3 --mode 9" \
           "balance --year 2024 --month 3 --encoding koi8"; do
  "$cli" report $bad >/dev/null 2>&1; rc=$?
  [ $rc -eq 2 ] || { echo "FAIL: '$bad' gave $rc"; fail=1; }
done
"$cli" report balance --year 2024 --month 5 >/dev/null 2>&1 && { echo "FAIL: an uncomputed month was reported"; fail=1; }
exit $fail
