# The start every whole-process benchmark shares; source it with the script's arguments.
# Sets root (the source tree), kwe (the program measured, an absolute path) and runs.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kwe=${1:-$root/build/kwe}
runs=${RUNS:-3}
[ -x "$kwe" ] || { echo "no kwe at $kwe (build first)" >&2; exit 1; }
kwe=$(cd "$(dirname "$kwe")" && pwd)/$(basename "$kwe")
# The user's settings file stays out of the figures: every run reads its settings from an empty
# folder (a program from before --no-config is measured alike).
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

now() { echo "${EPOCHREALTIME/[.,]/}"; } # microseconds

# into_scratch_dir: makes a fresh directory (`work`), removed on exit, and goes there.
into_scratch_dir() {
    work=$(mktemp -d)
    trap 'rm -rf "$work" "$XDG_CONFIG_HOME"' EXIT
    cd "$work"
}

# needs_gnu_time: stops with a clear message where /usr/bin/time is missing.
needs_gnu_time() {
    [ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 1; }
}

# best_us CMD...: the shortest wall time of RUNS runs, in microseconds, after one run untimed
# (the first run of a program after another one's warms the system's caches and memory). A
# command in the variable `before` runs ahead of each run, untimed.
best_us() {
    local best=
    [ -n "${before:-}" ] && eval "$before"
    "$@" >/dev/null 2>&1 || true
    for _ in $(seq 1 "$runs"); do
        [ -n "${before:-}" ] && eval "$before"
        local start end
        start=$(now)
        "$@" >/dev/null 2>&1 || true
        end=$(now)
        local t=$((end - start))
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    echo "$best"
}

# best_time CMD...: the same in seconds.
best_time() {
    awk -v us="$(best_us "$@")" 'BEGIN { printf "%.3f", us / 1e6 }'
}

# make_big_file FILE: the 100 MiB test file, about 1.5 million lines of about 70 bytes
# (lengths 20 to 120): a seven-digit number and lower-case words, synced to disk.
make_big_file() {
    awk 'BEGIN {
        srand(1);
        words = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu";
        n = split(words, w, " ");
        total = 0;
        for (i = 1; total < 104857600; ++i) {
            len = 20 + int(rand() * 100);
            line = sprintf("%07d", i);
            while (length(line) < len)
                line = line " " w[1 + int(rand() * n)];
            line = substr(line, 1, len);
            print line;
            total += len + 1;
        }
    }' >"$1"
    sync "$1" # written out before anything is timed, not while
}

# ratio A B: A / B to two places (0 when B is 0); minus A B: A - B, never below 0.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; printf "%.3f", d < 0 ? 0 : d }'; }
