#!/usr/bin/env bash
# Peak memory of a replace-all over the 100 MiB file, with the undo history (KWE) against the
# same run of a build without it (KWE_BEFORE, the program before Undo and Redo came), runs
# interleaved: a dense replace (about 45% of the lines change) and a sparse one (about 4%).
# Usage: undo_memory.sh KWE KWE_BEFORE. Prints the median and the minimum of RUNS runs (5).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
before_kwe=${2:?"usage: undo_memory.sh KWE KWE_BEFORE"}
runs=${RUNS:-5}
needs_gnu_time
into_scratch_dir
make_big_file big.txt

# peak_kb PROGRAM KEYS: the peak resident size of one run, in KiB, the file copied fresh first.
peak_kb() {
    cp big.txt edit.txt
    /usr/bin/time -f %M -o peak.txt "$1" --keys="$2" edit.txt >/dev/null 2>&1 || true
    cat peak.txt
}

stats() { sort -n | awk '{ v[NR] = $1 } END { printf "%8d %8d", v[int((NR + 1) / 2)], v[1] }'; }

printf '%s\n' 'c+f5 "f" "gamma" enter "GAMMA!" enter "n" s+f2' >dense.keys
printf '%s\n' 'c+f5 "f" "epsilon zeta" enter "EZ" enter "n" s+f2' >sparse.keys
printf '%s\n' 's+f2' >open.keys

printf '%-40s %8s %8s   (KiB: median, minimum of %d)\n' "" median minimum "$runs"
for keys in open dense sparse; do
    : >with.txt
    : >without.txt
    for _ in $(seq 1 "$runs"); do
        peak_kb "$kwe" $keys.keys >>with.txt
        peak_kb "$before_kwe" $keys.keys >>without.txt
    done
    printf '%-40s %s\n' "$keys: with the undo history" "$(stats <with.txt)"
    printf '%-40s %s\n' "$keys: without (the build before)" "$(stats <without.txt)"
done
