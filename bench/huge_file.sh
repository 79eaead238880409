#!/usr/bin/env bash
# A file of 1 GiB in about 15 million lines (the 100 MiB file ten times over): opening it,
# its peak memory, saving it under another name (compared with the file), the first save
# after a change (with its ".bak"), and a run with a budget of half the file, which loads
# it in part and says "too big". Needs about 4 GB of disk beside the temporary directory,
# bash 5 and /usr/bin/time (Debian package "time").
#
# usage: bench/huge_file.sh [path/to/kwe]
set -euo pipefail

source "$(dirname "$0")/common.sh"
needs_gnu_time

into_scratch_dir

make_big_file part.txt
for _ in $(seq 1 10); do cat part.txt; done >huge.txt
rm part.txt
sync huge.txt
size=$(stat -c %s huge.txt)
lines=$(wc -l <huge.txt)

: >end.keys
printf '%s\n' 'f2 "out.txt" enter' >saveas.keys
printf 'c+g "%s" enter "x" down s+f2\n' $((lines / 2)) >first_save.keys

# peak KB and seconds of a run: "KB seconds"
measure() { (/usr/bin/time -f '%M %e' "$@" 2>&1 >/dev/null || true) | tail -1; }

t_wc=$(best_time wc -l huge.txt)
t_open=$(best_time "$kwe" --keys=end.keys huge.txt)
read -r rss_kb _ <<<"$(measure "$kwe" --keys=end.keys huge.txt)"
rm -f out.txt
read -r save_kb t_save <<<"$(measure "$kwe" --keys=saveas.keys huge.txt)"
if cmp -s huge.txt out.txt; then saved=identical; else saved=DIFFERENT; fi
rm -f out.txt
cp huge.txt edit.txt
sync edit.txt
read -r first_kb t_first <<<"$(measure "$kwe" --keys=first_save.keys edit.txt)"
if cmp -s huge.txt edit.bak; then backup=identical; else backup=DIFFERENT; fi
rm -f edit.txt edit.bak
"$kwe" --memory=$((size / 2)) --keys=end.keys --screen=part.screen huge.txt >/dev/null 2>&1 || true
read -r part_kb _ <<<"$(measure "$kwe" --memory=$((size / 2)) --keys=end.keys huge.txt)"
if grep -q "too big" part.screen; then part="says \"too big\""; else part="NO \"too big\""; fi

printf 'file: %d bytes, %d lines\n' "$size" "$lines"
printf '%-34s %8ss\n' "wc -l (floor)" "$t_wc"
printf '%-34s %8ss  %sx wc -l\n' "open and show the first screen" "$t_open" \
    "$(ratio "$t_open" "$t_wc")"
printf '%-34s %8s MB  %sx the file (goal 1.30)\n' "peak memory (max RSS)" \
    "$((rss_kb * 1024 / 1000000))" "$(ratio $((rss_kb * 1024)) "$size")"
printf '%-34s %8ss  peak %sx the file; copy %s\n' "open and SaveAs" "$t_save" \
    "$(ratio $((save_kb * 1024)) "$size")" "$saved"
printf '%-34s %8ss  peak %sx the file; .bak %s\n' "first save after a change, .bak too" \
    "$t_first" "$(ratio $((first_kb * 1024)) "$size")" "$backup"
printf '%-34s %8s MB  %sx the budget; %s\n' "budget of half the file" \
    "$((part_kb * 1024 / 1000000))" "$(ratio $((part_kb * 1024)) $((size / 2)))" "$part"
