#!/usr/bin/env bash
# srwcli import-text and journal on a fresh data folder.
set -u
cli=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/common.bash"
cd "$work" || exit 1

has() { # file pattern description
  grep -q -- "$2" "$1" || { echo "FAIL: $3"; echo "--- $1:"; cat "$1"; fail=1; }
}
records() { # month -> number of transaction lines listed
  "$cli" journal --year 2005 --month "$1" | tail -n +2 | wc -l
}

printf 'cfgRights=1\r\ncfgVersion=2\r\nRLang=0\r\n' >SRW.SES
# day, document, amount, quantity, debit, 2 objects, credit, 2 objects, amount-2
printf '5\t12\t100\t\t301\t\t\t631\t\t\n' >good.txt
printf '6\t\xc4\xee\xea\t1 234,5\t2\t20/1\t\t\t70\t\t\t3.5\r\n\r\n' >>good.txt   # Windows-1251 "Док"

check 0 "import of good lines" "$cli" import-text good.txt --year 2005 --month 3 --day 9
has "$work/out" $'^appended\t2$' "two appended"
has "$work/out" $'^refused\t0$' "none refused"

check 0 "journal" "$cli" journal --year 2005 --month 3
head -1 "$work/out" | grep -q $'^record\tdeleted\tday\tdebit\t' || { echo "FAIL: journal header"; fail=1; }
has "$work/out" $'^1\t0\t5\t301\t\t0\t\t0\t631\t\t0\t\t0\t100\t0\t12\t' "first transaction"
has "$work/out" $'^2\t0\t6\t20/1\t.*\t1234.5\t2\tДок\t.*\t3.5$' "second transaction, document in UTF-8"
[ "$(records 3)" = 2 ] || { echo "FAIL: two transactions listed"; fail=1; }

# Bad lines: each named with its number; nothing of the file is appended.
printf '5\t1\t10\t\t301\t\t\t70\n5\t1\tabc\t\t301\t\t\t70\n32\t1\t10\t\t301\t\t\t70\n5\t1\t10\t\t3011\t\t\t70\n' >bad.txt
check 1 "bad lines" "$cli" import-text bad.txt --year 2005 --month 3
has "$work/err" 'bad.txt:2: сума не є числом' "line 2 reported"
has "$work/err" 'bad.txt:3: невірний день' "line 3 reported"
has "$work/err" 'bad.txt:4: невірний рахунок' "line 4 reported"
grep -q 'bad.txt:1:' "$work/err" && { echo "FAIL: good line 1 reported"; fail=1; }
[ "$(records 3)" = 2 ] || { echo "FAIL: bad file appended something"; fail=1; }

# A forbidden debit: the whole file is refused and the reason told.
printf 'cfgRights=1\r\nRLang=0\r\nSNoDebet=20\r\n' >SRW.SES
check 1 "refused account" "$cli" import-text good.txt --year 2005 --month 3
has "$work/out" $'^appended\t0$' "nothing appended"
has "$work/out" $'^refused\t1$' "one refused"
has "$work/err" 'заборонені проводки в дебет 20/1' "reason of the refusal"
[ "$(records 3)" = 2 ] || { echo "FAIL: refused file appended something"; fail=1; }
check 1 "--skip-refused" "$cli" import-text good.txt --year 2005 --month 3 --skip-refused
has "$work/out" $'^appended\t1$' "the permitted one appended"
[ "$(records 3)" = 3 ] || { echo "FAIL: --skip-refused"; fail=1; }

# April closed in ledger file A (header bytes 12-13, bit 4).
printf 'cfgRights=1\r\nRLang=0\r\n' >SRW.SES
zeros() { head -c "$1" /dev/zero; }
{
  printf '\x03\x7e\x0c\x0d\x00\x00\x00\x00\x41\x00\x04\x00\x10\x00'; zeros 18
  printf 'DT_SH'; zeros 6; printf 'C'; zeros 4; printf '\x03\x00'; zeros 14
  printf '\x0d\x1a'
} >mA05.dbf
check 1 "closed month" "$cli" import-text good.txt --year 2005 --month 4
has "$work/err" 'місяць закритий для ввода проводок!' "closed month told"
[ -e bk_04_05.dbf ] && { echo "FAIL: a journal was made for a closed month"; fail=1; }

check 0 "empty month" "$cli" journal --year 2005 --month 7
[ "$(wc -l <"$work/out")" = 1 ] || { echo "FAIL: empty month lists more than the header"; fail=1; }

printf 'cfgRights=2\r\n' >SRW.SES
check 1 "view-only rights" "$cli" import-text good.txt --year 2005 --month 3
check 2 "no month" "$cli" journal --year 2005
check 2 "bad month" "$cli" journal --year 2005 --month 13
check 2 "no file" "$cli" import-text --year 2005 --month 3
check 1 "missing file" "$cli" import-text none.txt --year 2005 --month 3
exit $fail
