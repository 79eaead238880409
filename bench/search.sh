#!/usr/bin/env bash
# Find, replace, search-and-seize and the window diff on a big file, against grep, sed and
# cmp on the same data.
#
# usage: bench/search.sh [path/to/kwe]   (default: build/kwe beside this script's tree)
#
# Generates the 100 MiB, 1.5-million-line file of open_save.sh with one more line holding a
# string found nowhere else, and 1,000 files of about 12 KB of which one holds a string. kwe's
# figure for each command is the run with the command minus the run that only opens and
# quits; each time is the best of RUNS runs (default 3).
set -euo pipefail

source "$(dirname "$0")/common.sh"

into_scratch_dir

make_big_file big.txt
echo "the last line holds a needle" >>big.txt
cp big.txt copy.txt
mkdir many
head -c 12000 big.txt >piece.txt
for i in $(seq -w 1 1000); do cp piece.txt "many/f$i.txt"; done
echo "a needle at the end" >>many/f1000.txt


: >quit.keys
printf '%s\n' 's+f5 "needle" enter' >find.keys
# The run ends where it began, at the first occurrence; the file is then saved.
printf '%s\n' 'c+f5 "f" "gamma" enter "GAMMA!" enter "n" s+f2' >replace.keys
printf '%s\n' 's+f8 a+f4' >two.keys
printf '%s\n' 's+f8 a+f4 a+f10 "1a" enter "2a" enter "nnnnb"' >diff.keys

open_big=$(best_time "$kwe" --keys=quit.keys big.txt)
find=$(minus "$(best_time "$kwe" --keys=find.keys big.txt)" "$open_big")
grep=$(best_time env LC_ALL=C grep -c needle big.txt)

before='cp big.txt edit.txt'
open_edit=$(best_time "$kwe" --keys=quit.keys edit.txt)
replace=$(minus "$(best_time "$kwe" --keys=replace.keys edit.txt)" "$open_edit")
grep -c GAMMA edit.txt >/dev/null || { echo "the replace did not save" >&2; exit 1; }
sed=$(best_time sed -i 's/gamma/GAMMA!/g' edit.txt)
before=

seize=$(best_time "$kwe" --keys=quit.keys /f needle 'many/*.txt')
grep_l=$(best_time grep -l needle many/f*.txt)

open_two=$(best_time "$kwe" --keys=two.keys big.txt copy.txt)
diff=$(minus "$(best_time "$kwe" --keys=diff.keys big.txt copy.txt)" "$open_two")
cmp=$(best_time cmp big.txt copy.txt)

printf '%-52s %8s %8s %6s\n' "measurement" "kwe s" "floor s" "ratio"
printf '%-52s %8s %8s %6s\n' "find on the last line / grep -c" "$find" "$grep" "$(ratio "$find" "$grep")"
printf '%-52s %8s %8s %6s\n' "replace-all gamma, saved / sed -i" "$replace" "$sed" \
    "$(ratio "$replace" "$sed")"
printf '%-52s %8s %8s %6s\n' "seize over 1,000 files / grep -l" "$seize" "$grep_l" \
    "$(ratio "$seize" "$grep_l")"
printf '%-52s %8s %8s %6s\n' "diff of two copies / cmp" "$diff" "$cmp" "$(ratio "$diff" "$cmp")"
