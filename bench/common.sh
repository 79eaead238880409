# The start every whole-process benchmark shares; source it with the script's arguments.
# Sets root (the source tree), kwe (the program measured, an absolute path) and runs.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kwe=${1:-$root/build/kwe}
runs=${RUNS:-3}
[ -x "$kwe" ] || { echo "no kwe at $kwe (build first)" >&2; exit 1; }
kwe=$(cd "$(dirname "$kwe")" && pwd)/$(basename "$kwe")
