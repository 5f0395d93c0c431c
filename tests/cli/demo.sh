#!/usr/bin/env bash
# srwcli demo: the demo company's data folder, as scripts/demo.sh makes it.
set -u
cli=$1
. "$(dirname "$0")/common.bash"
value() { awk -F'\t' -v k="$1" '$1 == k { print $2 }' "$out"; }

# scripts/demo.sh looks for the command in the help text.
"$cli" --help | grep -q '^  demo ' || { echo "FAIL: --help does not list demo"; fail=1; }

check 0 "demo into a new folder" "$cli" demo "$work/a" --year 2025
[ "$(value year)" = 2025 ] || { echo "FAIL: year $(value year)"; fail=1; }
[ "$(value directories)" = 6 ] || { echo "FAIL: directories $(value directories)"; fail=1; }
[ "$(value transactions)" -ge 3000 ] || { echo "FAIL: transactions $(value transactions)"; fail=1; }
for f in SRW.SES shetw25.dbf answ25.dbf ORG.DBF TOV.DBF FORM/orgdef.txt bk_01_25.dbf bk_12_25.dbf; do
  [ -s "$work/a/$f" ] || { echo "FAIL: $f missing"; fail=1; }
done

# The folder reads back through the other commands.
check 0 "journal of March" "$cli" -C "$work/a" journal --year 2025 --month 3
[ "$(wc -l <"$out")" -gt 100 ] || { echo "FAIL: March has $(wc -l <"$out") lines"; fail=1; }
check 0 "organisations" "$cli" -C "$work/a" dbf dump ORG.DBF
[ "$(wc -l <"$out")" = 21 ] || { echo "FAIL: ORG.DBF lists $(wc -l <"$out") lines"; fail=1; }

# An empty folder is taken (scripts/demo.sh makes it first); one with files is not.
mkdir "$work/b"
check 0 "demo into an empty folder" "$cli" demo "$work/b"
[ "$(value year)" = "$(date +%Y)" ] || { echo "FAIL: default year $(value year)"; fail=1; }
check 1 "demo into a folder with files" "$cli" demo "$work/b"
grep -q 'не порожня' "$err" || { echo "FAIL: no message for a folder with files"; fail=1; }

# A large company for benchmarks.
check 0 "large demo" "$cli" -q demo "$work/c" --year 2024 --transactions 24000
[ "$(value transactions)" -ge 24000 ] || { echo "FAIL: large demo has $(value transactions)"; fail=1; }

check 2 "no folder" "$cli" demo
check 2 "two folders" "$cli" demo "$work/d" "$work/e"
check 2 "bad year" "$cli" demo "$work/d" --year twenty
check 2 "negative size" "$cli" demo "$work/d" --transactions -5
[ ! -e "$work/d" ] || { echo "FAIL: bad usage made a folder"; fail=1; }
exit $fail
