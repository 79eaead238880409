#!/usr/bin/env bash
# Block commands on big files: kwe against cp and sort on the same lines.
#
# usage: bench/blocks.sh [path/to/kwe]   (default: build/kwe beside this script's tree)
#
# On the 100 MiB file of open_save.sh, the line block 200,001-1,200,000 is copied, moved and
# deleted with the cursor on line 100,000, against cp --reflink=never of a file of those lines.
# SortBoxBlock sorts files of 1,000,000 of those lines four ways, and 100,000 of them once for
# the growth, against LC_ALL=C sort -s --parallel=1 on the same key (sort's default threads
# shown too); each sorted file must equal sort's output byte for byte. A kwe figure is the run
# with the command less the same run without it, round by round.
#
# Everything is measured in interleaved rounds (bench/rounds.sh): a warm-up run of each case,
# then RUNS rounds (default 5); each figure is the median and the minimum. BEFORE=path/to/kwe
# adds the same kwe cases for another program (the figures before a change), whose sorted
# files must equal those of the kwe measured. BIG=1 adds a file of 10,000,000 lines sorted by
# columns 1-8 (about 700 MB more of disk and 2 GB of memory). Needs bash 5.
set -euo pipefail

RUNS=${RUNS:-5}
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/rounds.sh"

into_scratch_dir

# The file of open_save.sh: about 70 bytes a line, lengths varying from 20 to 120, lower-case
# words after a seven-digit number.
make_big_file big.txt
sed -n '200001,1200000p' big.txt >block.txt
# Without trailing blanks: the first change below stores line 1, which would trim them.
head -n 1000000 big.txt | sed 's/ *$//' >sort_plain.txt
# Shuffled (unique keys in columns 1-7), and organ-pipe: keys rising, then falling.
shuffle() { awk -v seed="$1" 'BEGIN { srand(seed) } { print rand() "\t" $0 }' |
    LC_ALL=C sort -S 1G -t "$(printf '\t')" -k1,1 | cut -f2-; }
shuffle 2 <sort_plain.txt >sort_shuffled.txt
head -n 100000 sort_shuffled.txt >sort_shuffled_100k.txt
awk 'NR % 2 == 1' sort_plain.txt >odd.txt
awk 'NR % 2 == 0' sort_plain.txt | tac >even.txt
cat odd.txt even.txt >sort_pipe.txt
rm -f odd.txt even.txt
if [ -n "${BIG:-}" ]; then
    for _ in $(seq 1 10); do cat big.txt; done | head -n 10000000 | sed 's/ *$//' | shuffle 3 \
        >sort_shuffled_10m.txt
fi

# Each run starts from the generated files as they are: kwe saves under other names only.
before='rm -f out.txt ./*.bak'

# The first change of a file writes its ".bak" copy: every run makes one first (a character
# typed and taken back on line 1), so that the difference is the command alone.
first='"x" backspace down up'
mark_lines='c+g "200001" enter c+l c+g "1200000" enter c+l c+g "100000" enter'
printf '%s %s\n' "$first" "$mark_lines" >lines_without.keys
for command in c+c c+m c+x; do
    printf '%s %s %s\n' "$first" "$mark_lines" "$command" >"lines_$command.keys"
done

add_case "cp --reflink=never (floor)" "cp --reflink=never block.txt copy.txt"
add_kwe_cases "lines, without" "--keys=lines_without.keys big.txt"
for command in c+c c+m c+x; do
    add_kwe_cases "lines, $command" "--keys=lines_$command.keys big.txt"
done

# sort_case NAME FILE LINES B E: kwe sorting box columns B..E (1-based, as sort counts) of the
# file's LINES lines (without saving: the disk stays out of the figure), against sort on the
# same key.
sep=$(printf '\001')
sort_names=()
declare -A sort_keys sort_file sort_b sort_e
sort_case() {
    local name=$1 file=$2 lines=$3 b=$4 e=$5
    local right_b="" right_e="" i
    for ((i = 1; i < b; ++i)); do right_b+="right "; done
    for ((i = 1; i < e; ++i)); do right_e+="right "; done
    local mark="home $right_b c+b c+g \"$lines\" enter home $right_e c+b"
    local keys=sort_${name//[^A-Za-z0-9]/_}
    printf '%s %s\n' "$first" "$mark" >"${keys}_without.keys"
    printf '%s %s c+@ "a"\n' "$first" "$mark" >"$keys.keys"
    printf '%s %s c+@ "a" f2 "out.txt" enter\n' "$first" "$mark" >"${keys}_saved.keys"
    add_case "sort, $name (floor)" \
        "env LC_ALL=C sort -s --parallel=1 -t '$sep' -k1.$b,1.$e -o sorted.txt $file"
    add_case "sort threaded, $name" "env LC_ALL=C sort -s -t '$sep' -k1.$b,1.$e -o sorted.txt $file"
    add_kwe_cases "kwe without, $name" "--keys=${keys}_without.keys $file"
    add_kwe_cases "kwe, $name" "--keys=$keys.keys $file"
    sort_names+=("$name")
    sort_keys[$name]=$keys
    sort_file[$name]=$file
    sort_b[$name]=$b
    sort_e[$name]=$e
}
sort_case "1M shuffled, columns 1-8" sort_shuffled.txt 1000000 1 8
sort_case "100k shuffled, columns 1-8" sort_shuffled_100k.txt 100000 1 8
sort_case "1M in order, columns 9-14" sort_plain.txt 1000000 9 14
sort_case "1M shuffled, columns 1-7" sort_shuffled.txt 1000000 1 7
sort_case "1M organ pipe, columns 1-7" sort_pipe.txt 1000000 1 7
if [ -n "${BIG:-}" ]; then
    sort_case "10M shuffled, columns 1-8" sort_shuffled_10m.txt 10000000 1 8
fi

# sorted_by PROGRAM NAME FILE: PROGRAM's sort of case NAME, saved as FILE.
sorted_by() {
    rm -f out.txt ./*.bak
    "$1" --keys="${sort_keys[$2]}_saved.keys" "${sort_file[$2]}" >/dev/null 2>&1 || true
    mv out.txt "$3"
}
declare -A same_as_sort same_as_before
for name in "${sort_names[@]}"; do
    LC_ALL=C sort -s --parallel=1 -t "$sep" -k"1.${sort_b[$name]},1.${sort_e[$name]}" \
        -o sorted.txt "${sort_file[$name]}"
    sorted_by "$kwe" "$name" kwe_sorted.txt
    same_as_sort[$name]=DIFFERENT
    if cmp -s kwe_sorted.txt sorted.txt; then same_as_sort[$name]=identical; fi
    if [ -n "${BEFORE:-}" ]; then
        sorted_by "$BEFORE" "$name" before_sorted.txt
        same_as_before[$name]=DIFFERENT
        if cmp -s kwe_sorted.txt before_sorted.txt; then same_as_before[$name]=identical; fi
    fi
done
rm -f kwe_sorted.txt before_sorted.txt sorted.txt

run_rounds "$runs"

printf 'file: %d bytes, %d lines; block of %d lines; %d rounds, median / min\n' \
    "$(stat -c %s big.txt)" "$(wc -l <big.txt)" "$(wc -l <block.txt)" "$runs"
printf '%-44s %s\n' "cp --reflink=never (floor)" "$(times_of "cp --reflink=never (floor)")"
goal_of() { case $1 in c+c) echo 3 ;; c+m) echo 0.5 ;; *) echo 1 ;; esac; }
label_of() { case $1 in c+c) echo CopyBlock ;; c+m) echo MoveBlock ;; *) echo DeleteBlock ;; esac; }
cp_ms=$(median_ms "cp --reflink=never (floor)")
for suffix in "" ", before"; do
    [ -z "$suffix" ] || [ -n "${BEFORE:-}" ] || continue
    for command in c+c c+m c+x; do
        printf '%-44s %s  %sx cp (goal %s)\n' "$(label_of $command)$suffix" \
            "$(diff_times_of "lines, $command$suffix" "lines, without$suffix")" \
            "$(ratio "$(diff_median_ms "lines, $command$suffix" "lines, without$suffix")" "$cp_ms")" \
            "$(goal_of $command)"
    done
done
for name in "${sort_names[@]}"; do
    floor=$(median_ms "sort, $name (floor)")
    printf '%-44s %s\n' "sort -s --parallel=1, $name" "$(times_of "sort, $name (floor)")"
    printf '%-44s %s\n' "sort threaded, $name" "$(times_of "sort threaded, $name")"
    for suffix in "" ", before"; do
        [ -z "$suffix" ] || [ -n "${BEFORE:-}" ] || continue
        printf '%-44s %s  %sx sort (goal 0.3)\n' "SortBoxBlock$suffix, $name" \
            "$(diff_times_of "kwe, $name$suffix" "kwe without, $name$suffix")" \
            "$(ratio "$(diff_median_ms "kwe, $name$suffix" "kwe without, $name$suffix")" "$floor")"
    done
    printf '%-44s %s' "  result" "${same_as_sort[$name]} to sort's"
    if [ -n "${BEFORE:-}" ]; then printf ', %s to the one before' "${same_as_before[$name]}"; fi
    printf '\n'
done
# Growth: for ten times the lines n log n is 12 times the time.
grow() {
    ratio "$(diff_median_ms "kwe, 1M shuffled, columns 1-8$1" "kwe without, 1M shuffled, columns 1-8$1")" \
        "$(diff_median_ms "kwe, 100k shuffled, columns 1-8$1" "kwe without, 100k shuffled, columns 1-8$1")"
}
printf '%-44s %sx (n log n: 12x)\n' "SortBoxBlock, 1M against 100k lines" "$(grow "")"
if [ -n "${BEFORE:-}" ]; then
    printf '%-44s %sx\n' "SortBoxBlock before, 1M against 100k lines" "$(grow ", before")"
fi
