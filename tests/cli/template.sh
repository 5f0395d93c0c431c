#!/usr/bin/env bash
# srwcli template run: the two forms of the demo company, printed as text.
set -u
cli=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/common.bash"
src=$(cd "$(dirname "$0")/../.." && pwd)
has() { grep -qF -- "$1" "$out" || { echo "FAIL: no line with '$1'"; fail=1; }; }

"$cli" demo "$work/a" --year 2025 >/dev/null 2>&1 || { echo "FAIL: demo company"; exit 1; }
cd "$work/a" || exit 1

# The demo writes the forms of the source tree, in Windows-1251.
for f in PLAT.REP REESTR.REP; do
  iconv -f CP1251 -t UTF-8 "FORM/$f" | cmp -s - "$src/src/shell/demo/$f" || { echo "FAIL: FORM/$f differs"; fail=1; }
done

plat=(--year 2025 --month 3 --day 14 --answers NOM=17 --answers 'ONAME=ТОВ "Альфа"' --answers OKOD=12345678
      --answers OBANK=Ощадбанк --answers ORAH=UA213004650000026003300118702 --answers SUMA=1234.56
      --answers 'PRYZN=Оплата за товар')
check 0 "payment order" "$cli" template run PLAT.REP "${plat[@]}"
has "ПЛАТІЖНЕ ДОРУЧЕННЯ N 17"
has "від 14-03-2025"
has "ТОВ «Демо-Сальдо»"
has "ТОВ \"Альфа\""
has "1 234.56"
has "Одна тисяча двiстi тридцять чотири гривні 56 коп."
has "Мельник О.В."

# A question nobody answered fails the run and names it; nothing is printed.
check 1 "payment order without answers" "$cli" template run PLAT.REP --year 2025 --month 3 --answers NOM=1
grep -q "question not answered: ONAME" "$err" || { echo "FAIL: unanswered question not named"; cat "$err"; fail=1; }
[ -s "$out" ] && { echo "FAIL: output despite a missing answer"; fail=1; }

# The register: every transaction of March with 311/1, and totals that
# agree with the journal.
check 0 "register" "$cli" template run REESTR.REP --year 2025 --month 3 --answers RAH=311/1
has "РЕЄСТР ПРОВОДОК ПО РАХУНКУ 311/1"
has "за березень 2025 р."
has "-2-"
# "Разом:" and two amounts, columns apart by two blanks or more, thousands by one.
totals=$(awk -F '  +' '/Разом:/ { gsub(/ /, "", $3); gsub(/ /, "", $4); print $3, $4 }' "$out")
rows=$(grep -c '^ *[0-9][0-9]*  ' "$out")
"$cli" journal --year 2025 --month 3 >"$work/j" 2>/dev/null
want=$(awk -F'\t' 'NR>1 && $2==0 && $4=="311/1" {d+=$14; n++} NR>1 && $2==0 && $9=="311/1" {c+=$14; n++}
                   END {printf "%.2f %.2f %d", d, c, n}' "$work/j")
[ "$totals $rows" = "$want" ] || { echo "FAIL: register totals and rows '$totals $rows', journal '$want'"; fail=1; }

# The run has the directories of the data folder's year: a bare currency
# code and @RATE give the rate of the rates directory on the run's day, as
# the table holds it.
printf '%%PREC(4)\r\n%%ROUND(0.0001)\r\n20\t10\t100\t=USD\r\n20\t20\t100\t=@RATE(Q,EUR)\r\n' >FORM/RATES.REP
check 0 "currency rates" "$cli" template run RATES.REP --year 2025 --month 3 --day 14
rate() { "$cli" dbf dump KURS.DBF | awk -F'\t' -v c="$1" '$3==c && $5<=20250314 && $5>=d {d=$5; r=$4} END {printf "%.4f", r}'; }
got=$(awk '$1 ~ /^[0-9]/ {printf "%s ", $1}' "$out")
[ "$got" = "$(rate USD) $(rate EUR) " ] || { echo "FAIL: rates '$got', table '$(rate USD) $(rate EUR)'"; fail=1; }

check 1 "register without account" "$cli" template run REESTR.REP --year 2025 --month 3
check 0 "register to a text file" "$cli" template run REESTR.REP --year 2025 --month 3 --answers RAH=311/1 --out "$work/r.txt"
# Files srwcli writes are UTF-8 unless --encoding asks for another page.
iconv -f UTF-8 -t UTF-8 "$work/r.txt" >/dev/null 2>&1 && grep -q "РЕЄСТР ПРОВОДОК ПО РАХУНКУ 311/1" "$work/r.txt" ||
  { echo "FAIL: the text file is not UTF-8"; fail=1; }
check 0 "register in Windows-1251" "$cli" template run REESTR.REP --year 2025 --month 3 --answers RAH=311/1 \
  --out "$work/r1251.txt" --encoding win
iconv -f CP1251 -t UTF-8 "$work/r1251.txt" | grep -q "РЕЄСТР ПРОВОДОК ПО РАХУНКУ 311/1" ||
  { echo "FAIL: --encoding win"; fail=1; }
check 2 "unknown encoding" "$cli" template run REESTR.REP --year 2025 --month 3 --answers RAH=311/1 --encoding koi8

# PDF through the print job's graphic pages, where the build has it.
"$cli" template run REESTR.REP --year 2025 --month 3 --answers RAH=311/1 --format pdf --out "$work/r.pdf" >"$out" 2>"$err"
case $? in
  0) head -c 4 "$work/r.pdf" | grep -q '%PDF' || { echo "FAIL: no PDF written"; fail=1; } ;;
  1) grep -q "no PDF output" "$err" || { echo "FAIL: pdf"; cat "$err"; fail=1; } ;;
  *) echo "FAIL: pdf exit code"; fail=1 ;;
esac

check 2 "no month" "$cli" template run REESTR.REP --year 2025
check 2 "bad format" "$cli" template run REESTR.REP --year 2025 --month 3 --format doc
check 1 "missing template" "$cli" template run NOSUCH.REP --year 2025 --month 3
exit $fail
