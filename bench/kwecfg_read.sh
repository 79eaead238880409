#!/usr/bin/env bash
# kwecfg reading configuration files of 10,000 and 100,000 lines (a tenth of them bad, so
# that a tenth are echoed with a message), each pass committed to a copy of kwe; and one
# commit of a one-line change against cp of the executable (the commit: a run that changes one
# mode less a run that changes nothing; it includes the sync to disk that cp does not do).
#
# usage: bench/kwecfg_read.sh [path/to/kwe [path/to/kwecfg]]   (default: build/ in the tree)
# Each time is the best of RUNS runs (default 3). The ratio of the two file sizes' times
# should stay near 10 (at most about 11); the commit within 3 times cp.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
kwe=$(realpath "${1:-$root/build/kwe}")
kwecfg=$(realpath "${2:-$(dirname "$kwe")/config/kwecfg}")
runs=${RUNS:-3}
for program in "$kwe" "$kwecfg"; do
    [ -x "$program" ] || { echo "no program at $program (build first)" >&2; exit 1; }
done

into_scratch_dir
cp "$kwe" kwe.fresh
cp "$kwecfg" kwecfg

# Lines of every kind: bindings, two-key sequences, macros, colours, modes; every tenth
# line names no keyword.
make_config() {
    awk -v n="$1" 'BEGIN {
        split("f5 f6 f7 f8 c+f9 a+f10 s+f11 c+q", keys, " ");
        split("LineDown LineUp CharLeft CharRight Quit Help Save Tab", commands, " ");
        for (i = 1; i <= n; ++i) {
            k = keys[1 + i % 8]; c = commands[1 + int(i / 8) % 8];
            kind = i % 10;
            if (kind == 0) print "NoSuchKeyword " i;
            else if (kind == 1) print k " " c;
            else if (kind == 2) print "c+k " substr("abcdefghij", 1 + i % 10, 1) " " c;
            else if (kind == 3) print k " Macro \"typed " i "\" enter down";
            else if (kind == 4) print "co80_Text " (i % 128);
            else if (kind == 5) print "PTabSize " (1 + i % 20);
            else if (kind == 6) print "InsertMode " (i % 2 ? "On" : "Off");
            else if (kind == 7) print "; a comment line " i;
            else if (kind == 8) print "RightMargin " (60 + i % 20);
            else print "mono_Ruler " (i % 100);
        }
    }' >"$2"
}
make_config 10000 small.cfg
make_config 100000 large.cfg
printf 'InsertMode Off\n' >one.cfg
printf '; changes nothing, so nothing is written\n' >none.cfg

now() { date +%s%N; }

# Best time in nanoseconds of RUNS runs of "$2 $3...", each after "$1" (not timed).
best_of() {
    local prepare=$1 best= start end
    shift
    for _ in $(seq 1 "$runs"); do
        $prepare
        start=$(now)
        "$@" >/dev/null
        end=$(now)
        if [ -z "$best" ] || [ $((end - start)) -lt "$best" ]; then best=$((end - start)); fi
    done
    echo "$best"
}

fresh_kwe() { cp kwe.fresh kwe; }
no_copy() { rm -f kwe.copy; }
# kwecfg reading $1 into a fresh copy of kwe.
best_read() {
    printf '"kwe" enter "6" "%s" enter enter "7"\n' "$1" >keys
    best_of fresh_kwe ./kwecfg --keys=keys
}
best_cp() { best_of no_copy cp kwe.fresh kwe.copy; }

ms() { awk -v ns="$1" 'BEGIN { printf "%.1f ms", ns / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

small=$(best_read small.cfg)
large=$(best_read large.cfg)
one=$(best_read one.cfg)
none=$(best_read none.cfg)
copy=$(best_cp)
size=$(stat -c %s kwe.fresh)
echo "kwecfg, 10,000 lines:   $(ms "$small")"
echo "kwecfg, 100,000 lines:  $(ms "$large")   ratio $(ratio "$large" "$small") for 10x the lines"
commit=$((one - none))
echo "run changing one mode: $(ms "$one"), changing nothing: $(ms "$none")"
echo "commit (the difference): $(ms "$commit");  cp of the $size-byte executable: $(ms "$copy");  ratio $(ratio "$commit" "$copy")"
