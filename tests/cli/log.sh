#!/usr/bin/env bash
# srwcli log: the last lines, who is working and today's statistics of
# SRW.LOG, tab-separated; a folder with a users table is refused unattended.
set -u
cli=$1
fail=0
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
today=$(date +%d.%m.%Y)
# Windows-1251 on disk, as the workstations write it.
printf '%s\r\n' \
  "01.01.2001 08:00:00	old	pc0	/d	start" \
  "$today 00:00:01	olga	pc1	/data	старт 2.56h olga" \
  "$today 00:00:02	ivan	pc2	/data	старт 2.56h ivan" \
  "$today 00:00:03	olga	pc1	/data	стоп - olga" | iconv -f UTF-8 -t CP1251 > "$dir/SRW.LOG"

out=$("$cli" -C "$dir" log tail 2) || { echo "FAIL: log tail exit $?"; fail=1; }
[ "$(printf '%s\n' "$out" | wc -l)" = 2 ] || { echo "FAIL: tail 2 gave: $out"; fail=1; }
printf '%s\n' "$out" | tail -1 | grep -q "	стоп - olga$" || { echo "FAIL: tail not in UTF-8: $out"; fail=1; }

out=$("$cli" -C "$dir" log who) || { echo "FAIL: log who exit $?"; fail=1; }
[ "$out" = "$today 00:00:02	pc2	ivan	/data	старт 2.56h ivan" ] || { echo "FAIL: who gave: $out"; fail=1; }

out=$("$cli" -C "$dir" log stats) || { echo "FAIL: log stats exit $?"; fail=1; }
printf '%s\n' "$out" | grep -q "^pc1.olga	2	1	0$" || { echo "FAIL: stats gave: $out"; fail=1; }

"$cli" -C "$dir" log frobnicate >/dev/null 2>&1; [ $? = 2 ] || { echo "FAIL: bad usage is not 2"; fail=1; }

touch "$dir/USERS.DBF"
"$cli" -C "$dir" log tail >/dev/null 2>"$dir/err"; code=$?
if [ ! -e /etc/srw/unattended-user ]; then
  [ $code = 1 ] && grep -q "users.dbf" "$dir/err" || { echo "FAIL: users table not refused ($code)"; fail=1; }
fi
exit $fail
