#!/usr/bin/env bash
# Listing a directory of 10,000 entries with DirList, against ls and ls -l on it.
#
# usage: bench/dirlist.sh [path/to/kwe]   (default: build/kwe beside this script's tree)
#
# The DirList figure is a headless run of c+f4, the empty answer and Esc, minus a run that
# only starts and ends (both open the same small file). Each time is the best of RUNS runs
# (default 5). The goal: at most 3 times ls.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
kwe=${1:-$root/build/kwe}
runs=${RUNS:-5}
[ -x "$kwe" ] || { echo "no kwe at $kwe (build first)" >&2; exit 1; }
kwe=$(cd "$(dirname "$kwe")" && pwd)/$(basename "$kwe")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for i in $(seq -w 1 9999); do printf 'file %s\n' "$i" >"f$i.txt"; done
echo "the file opened" >a.txt
printf 'c+f4 enter esc\n' >list.keys
: >none.keys

now() { echo "${EPOCHREALTIME/[.,]/}"; } # microseconds

# best_time CMD...: the shortest wall time of RUNS runs, in microseconds.
best_time() {
    local best=
    for _ in $(seq 1 "$runs"); do
        local start end
        start=$(now)
        "$@" >/dev/null
        end=$(now)
        local t=$((end - start))
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    echo "$best"
}

entries=$(($(ls -a | wc -l)))
ls_time=$(best_time ls -a)
ls_l_time=$(best_time ls -la)
start_time=$(best_time "$kwe" --keys=none.keys -- a.txt)
list_time=$(best_time "$kwe" --keys=list.keys -- a.txt)
dirlist=$((list_time > start_time ? list_time - start_time : 0))

ms() { awk -v t="$1" 'BEGIN { printf "%.1f ms", t / 1000 }'; }
echo "entries listed:          $entries"
echo "ls -a:                   $(ms "$ls_time")"
echo "ls -la:                  $(ms "$ls_l_time")"
echo "kwe start and quit:      $(ms "$start_time")"
echo "kwe DirList, then Esc:   $(ms "$dirlist") (start and quit taken off)"
awk -v d="$dirlist" -v l="$ls_time" 'BEGIN { printf "ratio to ls -a:          %.2f (goal: at most 3)\n", d / l }'
