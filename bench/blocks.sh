#!/usr/bin/env bash
# Block commands on big files: kwe against cp and sort on the same lines.
#
# usage: bench/blocks.sh [path/to/kwe]   (default: build/kwe beside this script's tree)
#
# On the 100 MiB file of open_save.sh, the line block 200,001-1,200,000 is copied, moved and
# deleted with the cursor on line 100,000; each figure is the run with the command minus the
# same run without it, the best of RUNS runs (default 3), against cp --reflink=never of a file
# of those lines. SortBoxBlock sorts a file of 1,000,000 of those lines three ways against
# LC_ALL=C sort -s on the same key (one core each; sort's default threads shown too), and
# each sorted file must equal sort's output byte for byte. Needs bash 5.
set -euo pipefail

source "$(dirname "$0")/common.sh"

into_scratch_dir

# The file of open_save.sh: about 70 bytes a line, lengths varying from 20 to 120, lower-case
# words after a seven-digit number.
make_big_file big.txt
sed -n '200001,1200000p' big.txt >block.txt
# Without trailing blanks: the first change below stores line 1, which would trim them.
head -n 1000000 big.txt | sed 's/ *$//' >sort_plain.txt
# Shuffled (unique keys in columns 1-7), and organ-pipe: keys rising, then falling.
awk 'BEGIN { srand(2) } { print rand() "\t" $0 }' sort_plain.txt | LC_ALL=C sort -t "$(printf '\t')" -k1,1 |
    cut -f2- >sort_shuffled.txt
awk 'NR % 2 == 1' sort_plain.txt >odd.txt
awk 'NR % 2 == 0' sort_plain.txt | tac >even.txt
cat odd.txt even.txt >sort_pipe.txt
rm -f odd.txt even.txt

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

t_cp=$(best_time cp --reflink=never block.txt copy.txt)
rm -f copy.txt
t_lines=$(best_time "$kwe" --keys=lines_without.keys big.txt)
t_copy=$(minus "$(best_time "$kwe" --keys=lines_c+c.keys big.txt)" "$t_lines")
t_move=$(minus "$(best_time "$kwe" --keys=lines_c+m.keys big.txt)" "$t_lines")
t_delete=$(minus "$(best_time "$kwe" --keys=lines_c+x.keys big.txt)" "$t_lines")

# sort_case NAME FILE B E: kwe sorting box columns B..E (1-based, as sort counts) of every line,
# saved under another name, against sort on the same key.
sep=$(printf '\001')
sort_case() {
    local name=$1 file=$2 b=$3 e=$4
    local right_b="" right_e="" i
    for ((i = 1; i < b; ++i)); do right_b+="right "; done
    for ((i = 1; i < e; ++i)); do right_e+="right "; done
    local mark="home $right_b c+b c+g \"1000000\" enter home $right_e c+b"
    printf '%s %s f2 "out.txt" enter\n' "$first" "$mark" >"sort_${name}_without.keys"
    printf '%s %s c+@ "a" f2 "out.txt" enter\n' "$first" "$mark" >"sort_${name}.keys"
    local t_without t_with t_sort t_sort_threads
    t_without=$(best_time "$kwe" --keys="sort_${name}_without.keys" "$file")
    t_with=$(best_time "$kwe" --keys="sort_${name}.keys" "$file")
    t_sort=$(best_time env LC_ALL=C sort -s --parallel=1 -t "$sep" -k"1.$b,1.$e" -o sorted.txt "$file")
    t_sort_threads=$(best_time env LC_ALL=C sort -s -t "$sep" -k"1.$b,1.$e" -o sorted.txt "$file")
    LC_ALL=C sort -s --parallel=1 -t "$sep" -k"1.$b,1.$e" -o sorted.txt "$file"
    rm -f out.txt
    "$kwe" --keys="sort_${name}.keys" "$file" >/dev/null 2>&1 || true
    local same=DIFFERENT
    if cmp -s out.txt sorted.txt; then same=identical; fi
    local t_kwe
    t_kwe=$(minus "$t_with" "$t_without")
    printf '%-34s %8ss  sort %ss (%ss threaded): %sx (target 2); result %s\n' \
        "SortBoxBlock, $name" "$t_kwe" "$t_sort" "$t_sort_threads" "$(ratio "$t_kwe" "$t_sort")" \
        "$same"
}

printf 'file: %d bytes, %d lines; block of %d lines\n' "$(stat -c %s big.txt)" \
    "$(wc -l <big.txt)" "$(wc -l <block.txt)"
printf '%-34s %8ss\n' "cp --reflink=never (floor)" "$t_cp"
printf '%-34s %8ss  %sx cp (target 3)\n' "CopyBlock" "$t_copy" "$(ratio "$t_copy" "$t_cp")"
printf '%-34s %8ss  %sx cp (target 0.5)\n' "MoveBlock" "$t_move" "$(ratio "$t_move" "$t_cp")"
printf '%-34s %8ss  %sx cp (target 1)\n' "DeleteBlock" "$t_delete" "$(ratio "$t_delete" "$t_cp")"
sort_case "columns 9-14" sort_plain.txt 9 14
sort_case "shuffled, columns 1-7" sort_shuffled.txt 1 7
sort_case "organ pipe, columns 1-7" sort_pipe.txt 1 7
