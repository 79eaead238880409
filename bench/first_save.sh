#!/usr/bin/env bash
# The first save after a change of a 100 MiB file, its ".bak" made too, against the floor
# cp + fsync of the same file, interleaved in one run; optionally a second kwe (an older
# build) measured the same way in the same rounds.
#
# usage: bench/first_save.sh [path/to/kwe [path/to/other/kwe]]
#
# Each round, in turn: cp + sync of the file; then for each kwe, on a fresh copy with no
# ".bak": a run that jumps to the middle line, types a character, moves down (the first
# store, which makes the ".bak") and saves, and a run that only jumps there (the open). The
# median and the minimum of RUNS rounds (default 9) of each are printed; the first save
# alone is their difference (of the medians, and of the minimums), with its ratio to the
# floor's median and minimum.
set -euo pipefail

source "$(dirname "$0")/common.sh"
other=${2:-}
[ -z "$other" ] || other=$(cd "$(dirname "$other")" && pwd)/$(basename "$other")
runs=${RUNS:-9}

into_scratch_dir
make_big_file big.txt
lines=$(wc -l <big.txt)
printf 'c+g "%s" enter "x" down s+f2\n' $((lines / 2)) >first_save.keys
printf 'c+g "%s" enter\n' $((lines / 2)) >jumped.keys

fresh() { cp big.txt save.txt && rm -f save.bak && sync; }
# timed KWE KEYS: microseconds of one whole run on a fresh copy.
timed() {
    local a b
    fresh
    a=$(now)
    "$1" --keys="$2" save.txt >/dev/null 2>&1 || true
    b=$(now)
    echo $((b - a))
}
floor() {
    local a b
    rm -f copy.txt && sync
    a=$(now)
    cp big.txt copy.txt && sync copy.txt
    b=$(now)
    echo $((b - a))
}

kwes=("$kwe")
[ -z "$other" ] || kwes+=("$other")
timed "$kwe" first_save.keys >/dev/null # warm the caches
floors=()
declare -A saves opens
for _ in $(seq 1 "$runs"); do
    floors+=("$(floor)")
    for k in "${!kwes[@]}"; do
        saves[$k]+=" $(timed "${kwes[$k]}" first_save.keys)"
        cmp -s save.bak big.txt || { echo "save.bak is not the file as loaded" >&2; exit 1; }
        opens[$k]+=" $(timed "${kwes[$k]}" jumped.keys)"
    done
done
rm -f save.txt save.bak copy.txt

# stats US...: "median min" in seconds.
stats() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
    printf "%.3f %.3f", m / 1e6, v[1] / 1e6 }'; }
read -r floor_median floor_min <<<"$(stats "${floors[@]}")"
printf '%-30s median %ss  min %ss\n' "cp + sync (floor)" "$floor_median" "$floor_min"
for k in "${!kwes[@]}"; do
    # shellcheck disable=SC2086 # the lists are words
    read -r save_median save_min <<<"$(stats ${saves[$k]})"
    # shellcheck disable=SC2086
    read -r open_median open_min <<<"$(stats ${opens[$k]})"
    alone_median=$(minus "$save_median" "$open_median")
    alone_min=$(minus "$save_min" "$open_min")
    printf '%s\n' "${kwes[$k]}"
    printf '  %-28s median %ss  min %ss\n' "open, change, save, .bak" "$save_median" "$save_min" \
        "open only" "$open_median" "$open_min"
    printf '  %-28s median %ss  min %ss  %sx / %sx the floor (goal 1.0)\n' \
        "the first save alone" "$alone_median" "$alone_min" \
        "$(ratio "$alone_median" "$floor_median")" "$(ratio "$alone_min" "$floor_min")"
done
