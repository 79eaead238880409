#!/usr/bin/env bash
# Paragraph formatting and word wrap: kwe against its own floor on the same files.
#
# usage: bench/format.sh [path/to/kwe]   (default: build/kwe beside this script's tree)
#
# Measures in one run, each figure the best of RUNS runs (default 3):
#  (a) FormatParagraph on every paragraph of a 100,000-line file (f11 down down each), the
#      file being 20,000 paragraphs of four short lines that join into one, and a blank line;
#  (b) the floor: as many down keys on the same file;
#  (c) one FormatParagraph over a single paragraph of 100,000 lines, against 10,000 lines;
#  (d) 1,000 characters typed with word wrap on at the end of that 100,000-line paragraph,
#      against the same at the end of a 10-line paragraph.
# Then fmt -w 72 on file (a) for reference. Targets: (a) within 3x (b), (c) within 12x (the
# work is linear), (d) within 1.5x.
set -euo pipefail

source "$(dirname "$0")/common.sh"

into_scratch_dir

awk 'BEGIN {
    for (p = 1; p <= 20000; ++p) {
        printf "paragraph %05d one\nsecond short line\nthird short line\nand the fourth\n\n", p;
    }
}' >paragraphs.txt
# One paragraph of n lines of three or four words.
long_paragraph() {
    awk -v n="$1" 'BEGIN {
        split("alpha beta gamma delta epsilon zeta eta theta", w, " ");
        for (i = 1; i <= n; ++i)
            printf "%s %s %s%s\n", w[1 + i % 8], w[1 + (i * 3) % 8], w[1 + (i * 5) % 8],
                   i % 2 ? "" : " " w[1 + (i * 7) % 8];
    }'
}
long_paragraph 100000 >long.txt
long_paragraph 10000 >tenth.txt
long_paragraph 10 >short.txt

repeat() { # count text: the text count times, one per line
    awk -v n="$1" -v t="$2" 'BEGIN { for (i = 0; i < n; ++i) print t }'
}
repeat 20000 "f11 down down" >format_all.keys
repeat 20000 "down down" >downs.keys
echo "f11" >format_one.keys
# The first change of a file writes its ".bak" copy (Backups is on as shipped): the floor of
# the typing makes one change too, so that the figure is what the 1,000 characters cost.
typed() { # file line: to the end of the last line, wrap on, 1,000 characters typed
    printf 'c+_ c+g "%s" enter end "x" backspace\n' "$2" >"reach_$1"
    { cat "reach_$1"; repeat 200 '"abcd "'; } >"$1"
}
typed type_long.keys 100000
typed type_short.keys 10
# The same with 200,000 characters: 1,000 take a few milliseconds, near the noise of the
# floors they are measured against.
{ cat reach_type_long.keys; repeat 40000 '"abcd "'; } >many_long.keys
{ cat reach_type_short.keys; repeat 40000 '"abcd "'; } >many_short.keys

# best_time_on_copy FILE CMD...: best_time of CMD run on a fresh copy of FILE each time.
best_time_on_copy() {
    local file=$1
    shift
    before="cp $file run.txt" best_time "$@" run.txt
}

t_format_all=$(best_time_on_copy paragraphs.txt "$kwe" --keys=format_all.keys)
t_downs=$(best_time_on_copy paragraphs.txt "$kwe" --keys=downs.keys)
t_format_long=$(best_time_on_copy long.txt "$kwe" --keys=format_one.keys)
t_format_tenth=$(best_time_on_copy tenth.txt "$kwe" --keys=format_one.keys)
t_type_long=$(best_time_on_copy long.txt "$kwe" --keys=type_long.keys)
t_type_short=$(best_time_on_copy short.txt "$kwe" --keys=type_short.keys)
t_many_long=$(best_time_on_copy long.txt "$kwe" --keys=many_long.keys)
t_many_short=$(best_time_on_copy short.txt "$kwe" --keys=many_short.keys)
t_reach_long=$(best_time_on_copy long.txt "$kwe" --keys=reach_type_long.keys)
t_reach_short=$(best_time_on_copy short.txt "$kwe" --keys=reach_type_short.keys)
start=$(now)
fmt -w 72 paragraphs.txt >/dev/null
t_fmt=$(awk -v us="$(($(now) - start))" 'BEGIN { printf "%.3f", us / 1e6 }')

printf '%-44s %8ss  %sx (b) (target 3)\n' "(a) f11 down down on 20,000 paragraphs" \
    "$t_format_all" "$(ratio "$t_format_all" "$t_downs")"
printf '%-44s %8ss\n' "(b) as many down keys (floor)" "$t_downs"
printf '%-44s %8ss  %sx 10,000 lines (%ss; target 12)\n' \
    "(c) f11 on one 100,000-line paragraph" "$t_format_long" \
    "$(ratio "$t_format_long" "$t_format_tenth")" "$t_format_tenth"
# The typing alone: the open and the jump to the last line are taken off.
d_long=$(minus "$t_type_long" "$t_reach_long")
d_short=$(minus "$t_type_short" "$t_reach_short")
printf '%-44s %8ss  %sx a 10-line paragraph (%ss; target 1.5), beyond the open\n' \
    "(d) 1,000 characters typed with wrap on" "$d_long" "$(ratio "$d_long" "$d_short")" \
    "$d_short"
m_long=$(minus "$t_many_long" "$t_reach_long")
m_short=$(minus "$t_many_short" "$t_reach_short")
printf '%-44s %8ss  %sx a 10-line paragraph (%ss)\n' "    the same with 200,000 characters" \
    "$m_long" "$(ratio "$m_long" "$m_short")" "$m_short"
printf '%-44s %8ss\n' "fmt -w 72 on file (a), for reference" "$t_fmt"
