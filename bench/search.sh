#!/usr/bin/env bash
# Find (ignoring case and matching it), search-and-seize, replace and the window diff, each the
# real kwe as a whole process, against grep, sed and cmp on the same data, in one run.
#
# usage: bench/search.sh [path/to/kwe]   (default: build/kwe beside this script's tree)
#        BEFORE=path/to/other/kwe bench/search.sh ...   measures that one too, in the same rounds
#
# Generates the 100 MiB, 1.5-million-line file of open_save.sh with one more line holding a
# string found nowhere else, and 1,000 files of about 12 KB of which the last holds a string.
# Every command runs once untimed, then ROUNDS (default 9) rounds each run every command once,
# interleaved, so that all meet the machine as it is at the time. Each figure is the median and
# the minimum of its rounds. A find's own share is, round by round, the run with the find less
# the run that only opens the file and quits (its minimum: the find's less the open's).
set -euo pipefail

source "$(dirname "$0")/common.sh"
rounds=${ROUNDS:-9}
before_kwe=
if [ -n "${BEFORE:-}" ]; then
    before_kwe=$(cd "$(dirname "$BEFORE")" && pwd)/$(basename "$BEFORE")
fi

into_scratch_dir

make_big_file big.txt
echo "the last line holds a needle" >>big.txt
cp big.txt copy.txt
mkdir many
head -c 12000 big.txt >piece.txt
for i in $(seq -w 1 1000); do cp piece.txt "many/f$i.txt"; done
echo "a needle at the end" >>many/f1000.txt
files=(many/f*.txt)

: >quit.keys
printf '%s\n' 's+f5 "needle" enter' >find.keys
printf '%s\n' 'a+f7 s+f5 "needle" enter' >find_match.keys # ToggleSearchCase first
# The run ends where it began, at the first occurrence; the file is then saved.
printf '%s\n' 'c+f5 "f" "gamma" enter "GAMMA!" enter "n" s+f2' >replace.keys
printf '%s\n' 's+f8 a+f4' >two.keys
printf '%s\n' 's+f8 a+f4 a+f10 "1a" enter "2a" enter "nnnnb"' >diff.keys

# The measurements: a name, what runs untimed before it (or -), the command. PROGRAM stands for
# the kwe measured; with BEFORE each kwe line is measured for both.
measurements=(
    "open|-|PROGRAM --keys=quit.keys big.txt"
    "find|-|PROGRAM --keys=find.keys big.txt"
    "find_match|-|PROGRAM --keys=find_match.keys big.txt"
    "grep_c|-|env LC_ALL=C grep -c needle big.txt"
    "grep_ic|-|env LC_ALL=C grep -ic needle big.txt"
    "seize|-|PROGRAM --keys=quit.keys /f needle many/*.txt"
    "grep_l|-|grep -l needle ${files[*]}"
    "open_edit|cp big.txt edit.txt|PROGRAM --keys=quit.keys edit.txt"
    "replace|cp big.txt edit.txt|PROGRAM --keys=replace.keys edit.txt"
    "sed|cp big.txt edit.txt|sed -i s/gamma/GAMMA!/g edit.txt"
    "open_two|-|PROGRAM --keys=two.keys big.txt copy.txt"
    "diff|-|PROGRAM --keys=diff.keys big.txt copy.txt"
    "cmp|-|cmp big.txt copy.txt"
)

declare -A times # name -> microseconds of each round, blank-separated
programs=("$kwe")
[ -n "$before_kwe" ] && programs+=("$before_kwe")

# run_one NAME SETUP COMMAND PROGRAM TAG: one timed run, kept under NAME+TAG when timed.
run_one() {
    local name=$1 setup=$2 command=${3//PROGRAM/$4} tag=$5 timed=$6
    [ "$setup" != - ] && eval "$setup"
    local start end
    start=$(now)
    set -f # the wild card goes to kwe as it is
    $command >/dev/null 2>&1 || true
    set +f
    end=$(now)
    [ "$timed" = 1 ] && times[$name$tag]+="$((end - start)) "
    return 0
}

round() {
    local timed=$1 m name setup command p
    for m in "${measurements[@]}"; do
        IFS='|' read -r name setup command <<<"$m"
        if [[ $command == PROGRAM* ]]; then
            run_one "$name" "$setup" "$command" "$kwe" "" "$timed"
            [ -n "$before_kwe" ] && run_one "$name" "$setup" "$command" "$before_kwe" _before \
                "$timed"
        else
            run_one "$name" "$setup" "$command" "" "" "$timed"
        fi
    done
}

round 0
for _ in $(seq 1 "$rounds"); do round 1; done
grep -c GAMMA edit.txt >/dev/null || { echo "the replace did not save" >&2; exit 1; }

# stat LIST: "median min" of microseconds, in milliseconds.
stat() {
    tr ' ' '\n' <<<"$1" | grep . | sort -n |
        awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                 printf "%.1f %.1f", m / 1000, v[1] / 1000 }'
}
# share A B: the round-by-round differences A - B, as a list.
share() {
    paste -d- <(tr ' ' '\n' <<<"$1" | grep .) <(tr ' ' '\n' <<<"$2" | grep .) | bc | tr '\n' ' '
}

# line LABEL KWE_LIST FLOOR_LIST [BASE_LIST]: with a base, kwe's figure is its share: the median
# of the round-by-round differences, and the minimum less the base's minimum.
line() {
    read -r km kmin <<<"$(stat "$2")"
    read -r fm fmin <<<"$(stat "$3")"
    if [ -n "${4:-}" ]; then
        read -r bm bmin <<<"$(stat "$4")"
        read -r km _ <<<"$(stat "$(share "$2" "$4")")"
        kmin=$(awk -v a="$kmin" -v b="$bmin" 'BEGIN { printf "%.1f", a - b }')
    fi
    printf '%-46s %8s %8s %8s %8s %6s\n' "$1" "$km" "$kmin" "$fm" "$fmin" "$(ratio "$km" "$fm")"
}

report() { # TAG
    local t=$1
    line "find, whole process / grep -c" "${times[find$t]}" "${times[grep_c]}"
    line "find, its share / grep -c" "${times[find$t]}" "${times[grep_c]}" "${times[open$t]}"
    line "find, its share / grep -ic" "${times[find$t]}" "${times[grep_ic]}" "${times[open$t]}"
    line "find matching case, whole process / grep -c" "${times[find_match$t]}" "${times[grep_c]}"
    line "find matching case, its share / grep -c" "${times[find_match$t]}" "${times[grep_c]}" \
        "${times[open$t]}"
    line "open alone (the shares' base) / grep -c" "${times[open$t]}" "${times[grep_c]}"
    line "seize over 1,000 files / grep -l" "${times[seize$t]}" "${times[grep_l]}"
    line "replace-all gamma, saved, its share / sed -i" "${times[replace$t]}" "${times[sed]}" \
        "${times[open_edit$t]}"
    line "diff of two copies, its share / cmp" "${times[diff$t]}" "${times[cmp]}" \
        "${times[open_two$t]}"
}

echo "$rounds rounds; times in ms"
printf '%-46s %8s %8s %8s %8s %6s\n' "measurement" "median" "min" "floor" "min" "ratio"
if [ -n "$before_kwe" ]; then
    echo "-- before ($before_kwe)"
    report _before
    echo "-- after ($kwe)"
fi
report ""
