#!/usr/bin/env bash
# Playing a keystroke macro: a self-repeating macro against the same keys typed.
#
# usage: bench/macro_playback.sh [path/to/kwe]   (default: build/kwe beside this script's tree)
#
# On a 100,000-line file, one run of kwe records a macro of 99 "down" strokes and its own
# key, goes back to line 1 and plays it: it repeats until LineDown fails at the end of the
# file, about 101,000 strokes. The floor is 100,000 "down" keys read from the key script on
# the same file. Each time is the best of RUNS runs (default 3). Target: playback within
# 1.5x the floor.
set -euo pipefail

source "$(dirname "$0")/common.sh"

into_scratch_dir

lines=100000
seq 1 "$lines" | sed 's/^/line number /' >big.txt
{
    echo -n "a+f3 a+f"
    for _ in $(seq 1 99); do echo -n " down"; done
    echo " a+f a+f3"
    echo 'c+g "1" enter'
    echo "a+f"
} >play.keys
awk -v n="$lines" 'BEGIN { for (i = 0; i < n; i += 10) print "down down down down down down down down down down" }' >floor.keys
# 99 lines a round of 100 strokes, to the end-of-file line where LineDown fails.
strokes=$(((lines + 98) / 99 * 100 + 1))

now() { echo "${EPOCHREALTIME/[.,]/}"; } # microseconds

# best_time KEYS: the shortest wall time of RUNS runs of kwe on big.txt, in microseconds.
best_time() {
    local best=
    for _ in $(seq 1 "$runs"); do
        local start end
        start=$(now)
        "$kwe" --keys="$1" --screen=screen.out -- big.txt >/dev/null 2>&1 || true
        end=$(now)
        local t=$((end - start))
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    echo "$best"
}

# Both runs must end on the end-of-file line, or the figures compare different work.
check_end() {
    head -1 screen.out | grep -q " $((lines + 1)):1 *\$" ||
        { echo "$1 did not reach the end of the file:" >&2; head -1 screen.out >&2; exit 1; }
}

floor=$(best_time floor.keys)
check_end "the floor"
play=$(best_time play.keys)
check_end "playback"

awk -v f="$floor" -v p="$play" -v s="$strokes" -v n="$lines" 'BEGIN {
    printf "floor:    %d down keys from the key script   %7.3f s  %9.0f keys/s\n", n, f / 1e6, n / (f / 1e6);
    printf "playback: ~%d strokes of a self-repeating macro %7.3f s  %9.0f strokes/s\n", s, p / 1e6, s / (p / 1e6);
    printf "ratio:    %.2f (target <= 1.5)\n", p / f;
}'
