#!/usr/bin/env bash
# Listing a directory of 10,000 entries with DirList, against ls and ls -l on it.
#
# usage: bench/dirlist.sh [path/to/kwe]   (default: build/kwe beside this script's tree)
#
# The DirList figure is a headless run of c+f4, the empty answer and Esc, minus a run that
# only starts and ends (both open the same small file). Each time is the best of RUNS runs
# (default 5). The goal: at most 3 times ls.
set -euo pipefail

source "$(dirname "$0")/common.sh"
runs=${RUNS:-5}

into_scratch_dir
for i in $(seq -w 1 9999); do printf 'file %s\n' "$i" >"f$i.txt"; done
echo "the file opened" >a.txt
printf 'c+f4 enter esc\n' >list.keys
: >none.keys


entries=$(($(ls -a | wc -l)))
ls_time=$(best_us ls -a)
ls_l_time=$(best_us ls -la)
start_time=$(best_us "$kwe" --keys=none.keys -- a.txt)
list_time=$(best_us "$kwe" --keys=list.keys -- a.txt)
dirlist=$((list_time > start_time ? list_time - start_time : 0))

ms() { awk -v t="$1" 'BEGIN { printf "%.1f ms", t / 1000 }'; }
echo "entries listed:          $entries"
echo "ls -a:                   $(ms "$ls_time")"
echo "ls -la:                  $(ms "$ls_l_time")"
echo "kwe start and quit:      $(ms "$start_time")"
echo "kwe DirList, then Esc:   $(ms "$dirlist") (start and quit taken off)"
awk -v d="$dirlist" -v l="$ls_time" 'BEGIN { printf "ratio to ls -a:          %.2f (goal: at most 3)\n", d / l }'
