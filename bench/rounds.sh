# Interleaved rounds, sourced after common.sh: the cases of one benchmark (kwe and its floors)
# measured side by side. After one warm-up run of each, every round runs each case once, in
# turn, starting one case further on each round, so that a slow moment of a shared machine
# falls on all of them alike. Each case gives its median and its minimum; two cases give the
# median and minimum of their difference, round by round. A command in the variable `before`
# runs ahead of each run, untimed.
#
# With BEFORE=path/to/another/kwe in the environment, add_kwe_cases adds each kwe case once
# more for that program, in the same rounds: the figures before a change and after it.

case_names=()
declare -A case_command case_times

# add_case NAME COMMAND: COMMAND is run by eval, its output thrown away.
add_case() {
    case_names+=("$1")
    case_command[$1]=$2
    case_times[$1]=""
}

# add_kwe_cases NAME ARGUMENTS: the case NAME running "$kwe ARGUMENTS", and with BEFORE set
# the case "NAME, before" running the other program the same way.
add_kwe_cases() {
    add_case "$1" "\"$kwe\" $2"
    if [ -n "${BEFORE:-}" ]; then add_case "$1, before" "\"$BEFORE\" $2"; fi
}

# time_case NAME: runs the case once; prints its wall time in microseconds.
time_case() {
    [ -n "${before:-}" ] && eval "$before"
    local start end
    start=$(now)
    eval "${case_command[$1]}" >/dev/null 2>&1 || true
    end=$(now)
    echo $((end - start))
}

# run_rounds N: the warm-up run of every case, then N rounds.
run_rounds() {
    local n=$1 count=${#case_names[@]} r i name
    for name in "${case_names[@]}"; do time_case "$name" >/dev/null; done
    for ((r = 0; r < n; ++r)); do
        for ((i = 0; i < count; ++i)); do
            name=${case_names[$(((r + i) % count))]}
            case_times[$name]+="$(time_case "$name") "
        done
    done
}

# stat_ms median|min LIST: of microsecond figures, in milliseconds to one place.
stat_ms() {
    tr ' ' '\n' <<<"$2" | grep . | sort -n | awk -v what="$1" '
        { v[NR] = $1 }
        END {
            if (NR == 0) { print "-"; exit }
            m = what == "min" ? v[1] : (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2);
            printf "%.1f", m / 1000
        }'
}

median_ms() { stat_ms median "${case_times[$1]}"; }
min_ms() { stat_ms min "${case_times[$1]}"; }

# differences A B: the round-by-round differences A - B, in microseconds.
differences() {
    paste -d ' ' <(tr ' ' '\n' <<<"${case_times[$1]}" | grep .) \
        <(tr ' ' '\n' <<<"${case_times[$2]}" | grep .) | awk '{ printf "%d ", $1 - $2 }'
}
diff_median_ms() { stat_ms median "$(differences "$1" "$2")"; }
diff_min_ms() { stat_ms min "$(differences "$1" "$2")"; }

# times_of NAME: "median / min ms" of a case.
times_of() { printf '%s / %s ms' "$(median_ms "$1")" "$(min_ms "$1")"; }
# diff_times_of A B: the same of A less B, round by round.
diff_times_of() { printf '%s / %s ms' "$(diff_median_ms "$1" "$2")" "$(diff_min_ms "$1" "$2")"; }
