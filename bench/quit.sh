#!/usr/bin/env bash
# Quitting and closing a big file: what kwe takes beyond the open.
#
# usage: bench/quit.sh [path/to/kwe]   (default: build/kwe beside this script's tree)
#
# On the 100 MiB file of open_save.sh (and, with HUGE=1, on that file ten times over, 1 GiB
# in about 15 million lines, which needs about 1 GB more of disk and 2 GB of memory):
# - quit: the file opened and Quit at once, less the same open with the key script simply
#   ending (kwe then stops where it is, without closing anything);
# - close: the file opened beside a small one (EditNextFile) and its window quit while the
#   editor goes on with the small one, less the same two opens.
# In interleaved rounds (bench/rounds.sh): a warm-up run of each case, RUNS rounds (default
# 7), the median and the minimum of the differences round by round. BEFORE=path/to/kwe adds
# the same cases for another program, in the same rounds. Needs bash 5.
set -euo pipefail

RUNS=${RUNS:-7}
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/rounds.sh"

into_scratch_dir

make_big_file big.txt
files=(big.txt)
if [ -n "${HUGE:-}" ]; then
    for _ in $(seq 1 10); do cat big.txt; done >huge.txt
    sync huge.txt
    files+=(huge.txt)
fi
echo "a small file" >small.txt

: >end.keys
printf '%s\n' f3 >quit.keys
printf '%s\n' a+f4 >beside.keys
printf '%s\n' 'a+f4 f3' >close.keys

for file in "${files[@]}"; do
    add_kwe_cases "open $file" "--keys=end.keys $file"
    add_kwe_cases "quit $file" "--keys=quit.keys $file"
    add_kwe_cases "open $file beside" "--keys=beside.keys small.txt $file"
    add_kwe_cases "close $file" "--keys=close.keys small.txt $file"
done

run_rounds "$runs"

printf '%d rounds; beyond the open, median / min of the rounds\n' "$runs"
for file in "${files[@]}"; do
    goal=3
    if [ "$file" = huge.txt ]; then goal=10; fi
    printf '%s: %d bytes, %d lines; open %s\n' "$file" "$(stat -c %s "$file")" \
        "$(wc -l <"$file")" "$(times_of "open $file")"
    for suffix in "" ", before"; do
        [ -z "$suffix" ] || [ -n "${BEFORE:-}" ] || continue
        printf '  %-32s %s (goal %s ms)\n' "quit after opening$suffix" \
            "$(diff_times_of "quit $file$suffix" "open $file$suffix")" "$goal"
        printf '  %-32s %s\n' "close while the editor runs$suffix" \
            "$(diff_times_of "close $file$suffix" "open $file beside$suffix")"
    done
done
