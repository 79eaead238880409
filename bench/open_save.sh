#!/usr/bin/env bash
# Opening and saving a big file: kwe against the floors wc -l and cp on the same file.
#
# usage: bench/open_save.sh [path/to/kwe]   (default: build/kwe beside this script's tree)
#
# Generates a text file of 100 MiB in about 1.5 million lines, then measures in one run:
# opening it and quitting, opening it and saving it under another name (SaveAs), the peak
# memory of the open, EndOfFile, the first save after a change (with its ".bak"), quitting,
# and 1,000 characters typed with line splits in the middle of the file, EndOfFile and typing
# also on a 10-line file. Each time is the best of RUNS runs (default 3). Needs bash 5 and
# /usr/bin/time (Debian package "time").
set -euo pipefail

source "$(dirname "$0")/common.sh"
needs_gnu_time

into_scratch_dir

# About 70 bytes a line, lengths varying from 20 to 120.
make_big_file big.txt
for i in $(seq 1 10); do echo "line $i of a small file"; done >small.txt
size=$(stat -c %s big.txt)
lines=$(wc -l <big.txt)


: >end.keys
printf '%s\n' 'f3' >quit.keys
printf '%s\n' 'f2 "out.txt" enter' >saveas.keys
printf '%s\n' 'c+pgdn' >eof.keys
typing() { # file middle-line
    printf 'c+g "%s" enter\n' "$2" >"$1"
    for _ in $(seq 1 20); do
        printf '"%s" enter\n' "$(printf 'abcdefghij%.0s' 1 2 3 4 5)" >>"$1"
    done
}
typing type_big.keys $((lines / 2))
typing type_small.keys 5
# The first stored change writes the ".bak" copy: one typed line pays for it once, so the
# cost of a keystroke is what the other 1,000 add beyond that.
first_change() { printf 'c+g "%s" enter "x" enter\n' "$2" >"$1"; }
first_change first_big.keys $((lines / 2))
first_change first_small.keys 5
# The first save after a change: the ".bak" copy and the new file, both synced.
printf 'c+g "%s" enter "x" down s+f2\n' $((lines / 2)) >first_save.keys
printf 'c+g "%s" enter\n' $((lines / 2)) >jumped.keys

before='rm -f out.txt'
ms() { awk -v a="$1" 'BEGIN { printf "%.1f", a * 1000 }'; }

t_wc=$(best_time wc -l big.txt)
t_cp=$(best_time cp big.txt copy.txt)
t_cp_sync=$(best_time sh -c 'cp big.txt copy.txt && sync copy.txt')
rm -f copy.txt
t_start=$(best_time "$kwe" --keys=end.keys small.txt)
t_open=$(best_time "$kwe" --keys=end.keys big.txt)
t_quit=$(best_time "$kwe" --keys=quit.keys big.txt)
t_save=$(best_time "$kwe" --keys=saveas.keys big.txt)
"$kwe" --keys=saveas.keys big.txt >/dev/null 2>&1 || true
if cmp -s big.txt out.txt; then saved=identical; else saved=DIFFERENT; fi
rss_kb=$( (/usr/bin/time -f %M "$kwe" --keys=end.keys big.txt 2>&1 >/dev/null || true) | tail -1)
t_eof=$(best_time "$kwe" --keys=eof.keys big.txt)
t_eof_small=$(best_time "$kwe" --keys=eof.keys small.txt)
t_type_big=$(best_time "$kwe" --keys=type_big.keys big.txt)
t_type_small=$(best_time "$kwe" --keys=type_small.keys small.txt)
t_first_big=$(best_time "$kwe" --keys=first_big.keys big.txt)
t_first_small=$(best_time "$kwe" --keys=first_small.keys small.txt)
# Each run of the first save works on a fresh copy, without a ".bak" yet.
best_first_save() {
    local best=
    for _ in $(seq 1 "$runs"); do
        cp big.txt save.txt
        rm -f save.bak
        sync
        local a b c d
        a=$(now)
        "$kwe" --keys=first_save.keys save.txt >/dev/null 2>&1 || true
        b=$(now)
        cp big.txt save.txt
        rm -f save.bak
        sync
        c=$(now)
        "$kwe" --keys=jumped.keys save.txt >/dev/null 2>&1 || true
        d=$(now)
        local t=$(((b - a) - (d - c)))
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    rm -f save.txt save.bak
    awk -v us="$best" 'BEGIN { printf "%.3f", us < 0 ? 0 : us / 1e6 }'
}
t_first_save=$(best_first_save)
per_key() { awk -v a="$1" -v b="$2" 'BEGIN { d = (a - b) / 1000; printf "%.1f", d < 0 ? 0 : d * 1e6 }'; }

t_save_only=$(minus "$t_save" "$t_open")
rss=$((rss_kb * 1024))
printf 'file: %d bytes, %d lines\n' "$size" "$lines"
printf '%-34s %8ss\n' "wc -l (floor)" "$t_wc" "cp (floor)" "$t_cp" "cp + sync (floor)" "$t_cp_sync"
printf '%-34s %8ss  %sx wc -l (goal 1.5)\n' "open and show the first screen" "$t_open" \
    "$(ratio "$t_open" "$t_wc")"
printf '%-34s %8s MB  %sx the file (goal 1.30)\n' "peak memory (max RSS)" \
    "$((rss / 1000000))" "$(ratio "$rss" "$size")"
printf '%-34s %8sms beyond the open, 10 lines: %sms (goal: the same)\n' "EndOfFile" \
    "$(ms "$(minus "$t_eof" "$t_open")")" "$(ms "$(minus "$t_eof_small" "$t_start")")"
printf '%-34s %8ss  %sx cp + sync (goal 1.0)\n' "first save after a change, .bak too" \
    "$t_first_save" "$(ratio "$t_first_save" "$t_cp_sync")"
printf '%-34s %8sms beyond the open (goal 3; bench/quit.sh: in rounds)\n' "quit after opening" \
    "$(ms "$(minus "$t_quit" "$t_open")")"
printf '%-34s %8ss  save alone %ss, %sx cp; copy %s\n' "open and SaveAs" "$t_save" \
    "$t_save_only" "$(ratio "$t_save_only" "$t_cp")" "$saved"
printf '%-34s %8ss  %ss beyond the open\n' "1,000 characters typed, big file" "$t_type_big" \
    "$(minus "$t_type_big" "$t_open")"
printf '%-34s %8ss  %ss beyond the open\n' "1,000 characters typed, 10 lines" "$t_type_small" \
    "$(minus "$t_type_small" "$t_start")"
printf '%-34s %8sus big file, %sus 10 lines (after the first change)\n' "one keystroke" \
    "$(per_key "$t_type_big" "$t_first_big")" "$(per_key "$t_type_small" "$t_first_small")"
