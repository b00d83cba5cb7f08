#!/usr/bin/env bash
# What the receipt journal costs, timed as whole quittung-cli processes in turns with runs that
# have it switched off (QUITTUNG_JOURNAL=aus): one receipt to PDF, and a batch of receipts to PDF
# on every core. Prints the medians of both and their difference (targets: at most 2 ms more for
# one receipt, at most 0.03 ms more per receipt of a batch). Builds nothing: give it the program
# folder of a Release build.
#
#   bench/journal_benchmark.sh [--quick] PROGRAM_FOLDER [REPETITIONS (15)] [BATCH_ROWS (1000)]
#
# --quick (the test command's run) times nothing worth reading: 2 runs and 20 rows by default.
set -euo pipefail

source "$(dirname "$0")/cli_arguments.sh"
benchmark_arguments 15 1000 2 20 "$@"
mkdir -p "$work/Quittung/PDF"

/usr/bin/python3 - "$work" "$runs" "$rows" "$quick" <<'PYTHON'
import os, shutil, statistics, subprocess, sys, time

work, runs, rows, quick = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "1"
folder = os.path.join(work, "Quittung")
cli = os.path.join(folder, "quittung-cli")
# The example receipt, numbered by the counter as a user's receipts are.
receipt = [cli, "--ort", "Berlin", "--datum", "2020-07-03", "--von", "Muster GmbH", "--fuer", "Miete\nJuli",
           "--netto", "100", "--mwst", "19", "--format", "a4-2", "--pdf"]
csv = os.path.join(work, "batch.csv")
with open(csv, "w", encoding="utf-8") as out:
    out.write("von;fuer;netto;mwst;datum;format\n")
    for row in range(1, rows + 1):
        out.write(f"Kunde {row};\"Miete\nMonat {row % 12 + 1}\";{100 + row % 900}.{row % 100:02d};19;2020-07-03;a4-2\n")
batch_folder = os.path.join(work, "batch")


def run(command, journal):
    """Wall time and processor time (user and system) in ms of one process, which must succeed."""
    environment = dict(os.environ)
    if journal:
        environment.pop("QUITTUNG_JOURNAL", None)
    else:
        environment["QUITTUNG_JOURNAL"] = "aus"
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=environment)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = (time.perf_counter() - start) * 1000
    errors = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed:\n{errors}")
    return elapsed, (usage.ru_utime + usage.ru_stime) * 1000


def batch(journal):
    shutil.rmtree(batch_folder, ignore_errors=True)
    return run([cli, "--csv", csv, "--pdf", batch_folder + "/"], journal)


# The first receipt creates the journal; that is not what every receipt costs.
run(receipt, True)
times = {(kind, journal): [] for kind in ("one", "batch") for journal in (True, False)}
# Taken in turns, so both see the same machine, and each first every other time: the run after a
# batch finds the processor's caches cold.
for repetition in range(runs):
    order = (True, False) if repetition % 2 == 0 else (False, True)
    for journal in order:
        times[("one", journal)].append(run(receipt, journal))
    for journal in order:
        times[("batch", journal)].append(batch(journal))


def report(kind, label, per, target):
    on = times[(kind, True)]
    off = times[(kind, False)]
    wall_on, cpu_on = (statistics.median(values) / per for values in zip(*on))
    wall_off, cpu_off = (statistics.median(values) / per for values in zip(*off))
    # Each run with the journal against the run without it taken right after: the machine's drift
    # between pairs cancels out.
    paired = statistics.median((a[0] - b[0]) / per for a, b in zip(on, off))
    paired_cpu = statistics.median((a[1] - b[1]) / per for a, b in zip(on, off))
    unit = "ms" if per == 1 else "ms per receipt"
    print(f"{label}, median of {runs}: with the journal {wall_on:.4f} {unit} (processor {cpu_on:.4f}), "
          f"without {wall_off:.4f} ({cpu_off:.4f}); difference of the medians {wall_on - wall_off:+.4f} "
          f"({cpu_on - cpu_off:+.4f}), median of the paired differences {paired:+.4f} ({paired_cpu:+.4f}) "
          f"(target: at most {target})")


report("one", "one receipt to PDF, whole process", 1, "+2 ms")
report("batch", f"batch of {rows} receipts to PDF on {os.cpu_count()} cores", rows, "+0.03 ms per receipt")
if quick:
    print("(a quick run: these times mean nothing)")
PYTHON
