# Sourced by the command line's benchmarks: reads [--quick] PROGRAM_FOLDER [REPETITIONS] [BATCH_ROWS]
# into quick, program, runs and rows, and makes a program folder of its own in $work (removed at
# exit) with quittung-cli, its templates and a counter at 0, so a benchmark neither advances the
# real counter nor fills PDF/ or the real journal.
#
#   benchmark_arguments RUNS ROWS QUICK_RUNS QUICK_ROWS "$@"
benchmark_arguments() {
    local default_runs=$1 default_rows=$2 quick_runs=$3 quick_rows=$4
    shift 4
    quick=0
    if [[ ${1:-} == --quick ]]; then
        quick=1
        shift
    fi
    program=${1:?usage: $0 [--quick] PROGRAM_FOLDER [REPETITIONS] [BATCH_ROWS]}
    if ((quick)); then
        runs=${2:-$quick_runs}
        rows=${3:-$quick_rows}
    else
        runs=${2:-$default_runs}
        rows=${3:-$default_rows}
    fi
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/Quittung/Forms"
    cp "$program/quittung-cli" "$work/Quittung/"
    cp "$program"/Forms/*.Dat "$work/Quittung/Forms/"
    printf '[Telvo]\r\nQID=0\r\n' >"$work/Quittung/Settings.ini"
}
