#!/usr/bin/env python3
"""Whole-run workloads through the real hoshizu executable.

  bench/workloads.py BUILD/hoshizu [--w2-megabytes N] [--rounds N] [--durable auto|yes|no]
                     [--csv-rows N] [--measure PATH] [--empty-runs N] [--in-place PATH]

W1, a full sheet: 8192 records of 224 bytes, 36 fields of every type (35
cells a row and one S field), one row each, to WJ2 and to XLSX. W2,
skip-heavy: 100-byte records (1 GB by default) of which a LINE2 key skips all
but 8192 into the .IGN file; W2v, the same records each after a record
descriptor word (RECFM=V), which may take at most 1.2x W2. W4, CSV without a
row limit: W1's layout to a .csv output of --csv-rows (1,000,000 by
default) records. M: each output's peak memory at 10,000 and at
--memory-records (10,000,000 by default) records of 24 bytes, which must
stay within 1 MB (for WJ2 all but 8000 records skipped). E: the empty run (an empty
input), which is the process's start-up and the parameter file, against dd
writing the same worksheet (with fsync where the program syncs): at most
1 ms slower. C, what the
all-or-nothing commit costs: W1 (WRITE=O, and WRITE=A onto a sheet of half
its rows, which the commit copies first) and W2, each through the converter
and through hoshizu-in-place, the same converter built to write its outputs
in place with no new file, copy, sync or rename, in A B rounds of their own;
both must write the same bytes.

Each workload is timed against a proxy, the copy that moves the same bytes:
  W1   cat input >/dev/null, then cp of the worksheet
  W1x  cat input >/dev/null, then zip -6 of the workbook's sheet XML (the
       compression floor of the XLSX writer)
  W4   cat input >/dev/null, then cp of the CSV
  W2   cp input ign/copy, then cp of the worksheet (W2v the same)
When the program makes its outputs durable (it calls fsync; --durable auto
looks for the call in the executable), the proxy syncs its copies too, so
that both sides pay the same durability. Every output and every copy is
removed, and the disk synced, untimed, before each run. The rounds go A B A B (program, proxy),
warm cache; reported are the median of the per-round ratios and their
spread, the median wall times, input MB/s, cells/s and the child's peak
memory (wait4, through measure_child). The inputs are made in a temporary
directory outside the source tree and removed afterwards. Exits 1 when a
run fails or a target is missed (reported, never a test)."""
import argparse
import filecmp
import os
import random
import statistics
import shutil
import subprocess
import sys
import tempfile
import zipfile

ROWS = 8192

# W1: (type, length, decimals, format); 35 cells and one S field, 224 bytes.
W1_FIELDS = (
    [("E", 8, None, "L")] * 6 + [("J", 8, None, "L")] * 6 + [("K", 6, None, "C")] * 5
    + [("N", 6, 2, "F")] * 6 + [("Z", 5, None, "G")] * 3 + [("Z", 7, 2, ",")] * 3
    + [("P", 4, None, " ")] * 3 + [("P", 4, 2, "F")] * 3 + [("S", 2, None, " ")]
)


def layout_lines(fields):
    definition = ""
    formats = ""
    for kind, length, decimals, fmt in fields:
        head = kind + ("" if decimals is None else str(decimals))
        definition += head.ljust(length)
        formats += fmt.ljust(length)
    return definition + "\n" + formats.rstrip() + "\n"


def field_bytes(rng, kind, length, decimals):
    if kind == "E":  # EBCDIC capitals and digits
        return bytes(rng.choice(b"\xC1\xC2\xC3\xD1\xD2\xE2\xE3\xF1\xF2\x40") for _ in range(length))
    if kind == "J":  # JEF kanji rows B0..CF
        return b"".join(bytes([rng.randrange(0xB0, 0xD0), rng.randrange(0xA1, 0xFF)]) for _ in range(length // 2))
    if kind == "K":
        return bytes(rng.choice(b"ABCDEFGH \xB1\xB2\xB3") for _ in range(length))
    if kind == "N":
        return ("%*d" % (length, rng.randrange(-99999, 999999))).encode()[-length:]
    if kind == "Z":
        digits = [0xF0 + rng.randrange(10) for _ in range(length)]
        digits[-1] = (0xD0 if rng.random() < 0.3 else 0xC0) | (digits[-1] & 0x0F)
        return bytes(digits)
    if kind == "P":
        nibbles = [rng.randrange(10) for _ in range(2 * length - 1)] + [rng.choice((0xC, 0xD))]
        return bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, len(nibbles), 2))
    return b"\x00" * length  # S


def make_w1(directory, rows=ROWS, name="w1"):
    rng = random.Random(1)
    record_length = sum(f[1] for f in W1_FIELDS)
    samples = [b"".join(field_bytes(rng, k, n, d) for k, n, d, _ in W1_FIELDS) for _ in range(512)]
    block = b"".join(samples)
    with open(os.path.join(directory, name + ".dat"), "wb") as f:
        for _ in range(rows // len(samples)):
            f.write(block)
        for i in range(rows % len(samples)):
            f.write(samples[i])
    with open(os.path.join(directory, name + ".par"), "w", encoding="ascii") as f:
        f.write(layout_lines(W1_FIELDS) + "WRITE=O\n")
    cells = rows * sum(1 for f in W1_FIELDS if f[0] != "S")
    return os.path.join(directory, name + ".par"), os.path.join(directory, name + ".dat"), record_length, cells


def csv_workload(hoshizu, rows, directory, durable, rounds):
    """W4 at rows records against cat of the input and cp of the CSV (the
    same bytes, synced as the program syncs them); its peak in MB."""
    parameters, data, _, cells = make_w1(directory, rows, "w4")
    output = os.path.join(directory, "w4.csv")
    copy = os.path.join(directory, "w4-copy.csv")

    def proxy():
        return [["cat", data]] + copy_steps([(output, copy)], durable)

    ratio, peak, _, _ = measure(Workload("W4", [hoshizu, parameters, data, output], [output], proxy, [copy], data,
                                         cells), rounds, directory)
    lines = count_lines(output)
    if lines != rows:
        raise RuntimeError("W4 wrote %d lines for %d records" % (lines, rows))
    remove([data, output])
    return ratio, peak


# M: small records, all kept for CSV and XLSX; for WJ2, whose sheet holds
# 8192 rows, a LINE2 key skips all but MEMORY_KEPT (at most) into the .IGN file.
M_FIELDS = [("E", 8, None, "L"), ("Z", 7, 2, "F"), ("P", 4, None, "G"), ("K", 4, None, "L"), ("S", 1, None, " ")]
MEMORY_KEPT = 8000


def make_memory_input(directory, records, skipping):
    rng = random.Random(3)
    record_length = sum(f[1] for f in M_FIELDS)
    samples = [b"".join(field_bytes(rng, k, n, d) for k, n, d, _ in M_FIELDS) for _ in range(64)]
    if skipping:
        per_kept = max(records // MEMORY_KEPT, 2)  # at most MEMORY_KEPT rows, and half of 10,000
        block = samples[0] + (SKIP_KEY + samples[1][2:]) * (per_kept - 1)
        blocks, rest = records // per_kept, records % per_kept
        tail = (SKIP_KEY + samples[1][2:]) * rest
    else:
        block = b"".join(samples)
        blocks, rest = records // len(samples), records % len(samples)
        tail = b"".join(samples[:rest])
    data = os.path.join(directory, "m.dat")
    with open(data, "wb") as f:
        for _ in range(blocks):
            f.write(block)
        f.write(tail)
    assert os.path.getsize(data) == records * record_length
    parameters = os.path.join(directory, "m.par")
    with open(parameters, "w", encoding="ascii") as f:
        f.write(layout_lines(M_FIELDS) + "WRITE=O\nDIR=%s/\n" % directory
                + ('LINE2=0 x"E2D2"\n' if skipping else ""))
    return parameters, data


def memory_workloads(hoshizu, directory, records):
    """M: each output's peak at 10,000 records and at records, one run each;
    (output, small MB, large MB)."""
    results = []
    for extension in ("wj2", "xlsx", "csv"):
        peaks = []
        for count in (10000, records):
            parameters, data = make_memory_input(directory, count, extension == "wj2")
            output = os.path.join(directory, "m." + extension)
            remove([output])
            peaks.append(timed([hoshizu, parameters, data, output], cwd=directory)[1] / 1024)
            remove([data, output, os.path.join(directory, "m.IGN")])
        results.append((extension, peaks[0], peaks[1]))
    return results


def count_lines(path):
    lines = 0
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            lines += chunk.count(b"\n")
    return lines


# W2: 100-byte records; those that start with EBCDIC "SK" are skipped.
W2_FIELDS = [("E", 10, None, "L"), ("Z", 10, 2, "F"), ("P", 10, None, "G"), ("K", 20, None, "L"),
             ("N", 10, None, " "), ("J", 20, None, "L"), ("S", 20, None, " ")]
SKIP_KEY = b"\xE2\xD2"


def make_w2(directory, megabytes):
    rng = random.Random(2)
    record_length = sum(f[1] for f in W2_FIELDS)
    total = megabytes * 1024 * 1024 // record_length
    per_kept = max(total // ROWS, 1)  # one kept record in every block of per_kept
    kept = b"".join(field_bytes(rng, k, n, d) for k, n, d, _ in W2_FIELDS)
    kept = b"\xC1\xC2" + kept[2:]
    skipped = SKIP_KEY + bytes(rng.randrange(256) for _ in range(record_length - 2))
    block = kept + skipped * (per_kept - 1)
    with open(os.path.join(directory, "w2.dat"), "wb") as f:
        for _ in range(ROWS):
            f.write(block)
    with open(os.path.join(directory, "w2.par"), "w", encoding="ascii") as f:
        f.write(layout_lines(W2_FIELDS) + 'LINE2=0 x"E2D2"\nWRITE=O\nDIR=%s/\n' % directory)
    cells = ROWS * sum(1 for f in W2_FIELDS if f[0] != "S")
    return os.path.join(directory, "w2.par"), os.path.join(directory, "w2.dat"), record_length, cells


def make_w2v(directory, fixed_parameters, fixed_data, record_length):
    """W2's records each after a record descriptor word (RECFM=V)."""
    data = os.path.join(directory, "w2v.dat")
    descriptor = (record_length + 4).to_bytes(2, "big") + b"\0\0"
    with open(fixed_data, "rb") as fixed, open(data, "wb") as f:
        while True:
            chunk = fixed.read(record_length * 10000)
            if not chunk:
                break
            f.write(b"".join(descriptor + chunk[i:i + record_length] for i in range(0, len(chunk), record_length)))
    parameters = os.path.join(directory, "w2v.par")
    with open(fixed_parameters) as source, open(parameters, "w", encoding="ascii") as f:
        f.write(source.read() + "RECFM=V\n")
    return parameters, data


MEASURE = None  # the measure_child executable beside the benchmarks
SHOW_ROUNDS = False  # print every round's two wall times


def timed(command, cwd=None):
    """Wall seconds and peak resident kilobytes of one child, as measure_child
    sees them (the peak of a child forked from this large interpreter would
    count the interpreter)."""
    result = subprocess.run([MEASURE] + command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, check=True)
    wall, peak, status = result.stderr.split()[-3:]
    if int(status) != 0:
        raise RuntimeError("%s exited with %s" % (command[0], status.decode()))
    return float(wall), int(peak)


def timed_steps(commands, cwd=None):
    """Wall seconds of commands run one after the other, each timed alone
    (no shell between them to pay for)."""
    return sum(timed(command, cwd)[0] for command in commands)


def remove(paths):
    for path in paths:
        if os.path.exists(path):
            os.remove(path)


def makes_outputs_durable(hoshizu):
    """True when the executable calls fsync or fdatasync (its dynamic symbol
    names are in the file)."""
    with open(hoshizu, "rb") as f:
        image = f.read()
    return b"\0fsync\0" in image or b"\0fdatasync\0" in image


class Workload:
    """One program run and its proxy. program: the command; outputs: what it
    writes; proxy(): the proxy's commands, given the outputs in place;
    copies: what the proxy writes."""

    def __init__(self, name, command, outputs, proxy, copies, input_path, cells):
        self.name, self.command, self.outputs = name, command, outputs
        self.proxy, self.copies = proxy, copies
        self.input_path, self.cells = input_path, cells


def measure(workload, rounds, directory, prepare_proxy=None):
    """A B A B rounds: the program, then its proxy on the program's outputs;
    the first round only warms the cache and is not counted."""
    walls, proxies, ratios, peak = [], [], [], 0
    for round_number in range(rounds + 1):
        remove(workload.outputs + workload.copies)
        os.sync()  # untimed: no side meets the write-back of the other's last files
        wall, rss = timed(workload.command, cwd=directory)
        if prepare_proxy:
            prepare_proxy()
        os.sync()
        proxy = timed_steps(workload.proxy(), cwd=directory)
        remove(workload.copies)
        if round_number == 0:
            continue
        walls.append(wall)
        proxies.append(proxy)
        ratios.append(wall / proxy)
        peak = max(peak, rss)
    wall = statistics.median(walls)
    input_mb = os.path.getsize(workload.input_path) / 1e6
    ratio = statistics.median(ratios)
    print("%-3s wall %8.4f s  input %7.1f MB/s  %6.2f M cells/s  peak %6.1f MB  proxy %8.4f s  "
          "ratio %5.2f (%.2f..%.2f)"
          % (workload.name, wall, input_mb / wall, workload.cells / wall / 1e6, peak / 1024,
             statistics.median(proxies), ratio, min(ratios), max(ratios)))
    if SHOW_ROUNDS:
        print("    rounds: " + " ".join("%.3f/%.3f" % pair for pair in zip(walls, proxies)))
    return ratio, peak / 1024, workload.cells / wall, wall


def copy_steps(pairs, durable):
    """cp of each (source, copy), then one sync of all the copies."""
    steps = [["cp", source, copy] for source, copy in pairs]
    if durable:
        steps.append(["sync"] + [copy for _, copy in pairs])
    return steps


def w1_workloads(hoshizu, directory, durable, rounds):
    """W1 to WJ2 against cat + cp; W1 to XLSX against cat + zip -6."""
    parameters, data, _, cells = make_w1(directory)
    output = os.path.join(directory, "w1.wj2")
    copy = os.path.join(directory, "w1-copy.wj2")

    def wj2_proxy():
        return [["cat", data]] + copy_steps([(output, copy)], durable)  # cat's output is /dev/null

    results = {"W1": measure(Workload("W1", [hoshizu, parameters, data, output], [output], wj2_proxy, [copy],
                                      data, cells), rounds, directory)}
    xlsx = os.path.join(directory, "w1.xlsx")
    if writes_format(hoshizu, parameters, data, xlsx, directory, b"PK") and shutil.which("zip"):
        sheet = os.path.join(directory, "sheet1.xml")
        archive = os.path.join(directory, "sheet-copy.zip")

        def take_sheet():
            with zipfile.ZipFile(xlsx) as workbook, open(sheet, "wb") as f:
                f.write(workbook.read("xl/worksheets/sheet1.xml"))

        def xlsx_proxy():
            steps = [["cat", data], ["zip", "-6", "-q", "-X", archive, "sheet1.xml"]]
            return steps + ([["sync", archive]] if durable else [])

        results["W1x"] = measure(Workload("W1x", [hoshizu, parameters, data, xlsx], [xlsx, sheet], xlsx_proxy,
                                          [archive], data, cells), rounds, directory, take_sheet)
    os.remove(data)
    return results


def w2_workloads(hoshizu, directory, megabytes, durable, rounds):
    """W2, and W2v of the same records with descriptors, each against cp of
    the input into the .IGN's directory plus cp of the worksheet."""
    parameters, data, record_length, cells = make_w2(directory, megabytes)
    ign = os.path.join(directory, "ign")
    os.makedirs(ign, exist_ok=True)
    results = {}
    for name in ("W2", "W2v"):
        if name == "W2v":
            fixed = data
            parameters, data = make_w2v(directory, parameters, fixed, record_length)
            os.remove(fixed)
        base = os.path.splitext(os.path.basename(data))[0]
        output = os.path.join(directory, base + ".wj2")
        outputs = [output, os.path.join(directory, base + ".IGN")]
        copies = [os.path.join(ign, "copy"), os.path.join(directory, base + "-copy.wj2")]

        def proxy(data=data, output=output, copies=copies):
            return copy_steps([(data, copies[0]), (output, copies[1])], durable)

        results[name] = measure(Workload(name, [hoshizu, parameters, data, output], outputs, proxy, copies, data,
                                         cells), rounds, directory)
    os.remove(data)
    return results


def measure_commit(name, commands, outputs, prepare, rounds, directory):
    """A B rounds of one run through the converter (A) and through its
    in-place build (B), each from the files prepare makes and a synced disk
    (the in-place run's write-back is left to that untimed sync, as its
    writes are left to the system). The first round compares the outputs
    of A and B, and is not counted."""
    walls = ([], [])
    for round_number in range(rounds + 1):
        for side, command in enumerate(commands):
            remove(outputs)
            prepare()
            os.sync()
            walls[side].append(timed(command, cwd=directory)[0])
            if round_number == 0:
                compare_sides(side, outputs)
    replacing, in_place = walls[0][1:], walls[1][1:]
    costs = [(a - b) * 1e3 for a, b in zip(replacing, in_place)]
    ratios = [a / b for a, b in zip(replacing, in_place)]
    print("%-9s all or nothing %8.4f s  in place %8.4f s  commit %+7.2f ms (%+.2f..%+.2f)  ratio %5.2f (%.2f..%.2f)"
          % (name, statistics.median(replacing), statistics.median(in_place), statistics.median(costs), min(costs),
             max(costs), statistics.median(ratios), min(ratios), max(ratios)))
    if SHOW_ROUNDS:
        print("    rounds: " + " ".join("%.3f/%.3f" % pair for pair in zip(replacing, in_place)))
    remove(outputs)


def compare_sides(side, outputs):
    """Keeps side A's outputs aside; compares side B's with them, byte for byte."""
    for output in outputs:
        if side == 0:
            os.replace(output, output + ".A")
        elif not filecmp.cmp(output, output + ".A", shallow=False):
            raise RuntimeError("the in-place build wrote another %s" % output)
        else:
            os.remove(output + ".A")


def commit_workloads(hoshizu, in_place, directory, megabytes, rounds, w1_rounds):
    """C: W1 with WRITE=O and WRITE=A, and W2, all or nothing against in place."""
    parameters, data, _, _ = make_w1(directory)
    output = os.path.join(directory, "w1.wj2")
    measure_commit("C W1", [[exe, parameters, data, output] for exe in (hoshizu, in_place)], [output],
                   lambda: None, w1_rounds, directory)
    half_parameters, half_data, _, _ = make_w1(directory, ROWS // 2, "w1a")
    old_sheet = os.path.join(directory, "w1a-old.wj2")
    timed([hoshizu, half_parameters, half_data, old_sheet], cwd=directory)
    append_parameters = os.path.join(directory, "w1a-append.par")
    with open(append_parameters, "w", encoding="ascii") as f:
        f.write(layout_lines(W1_FIELDS) + "WRITE=A\n")
    measure_commit("C W1 A", [[exe, append_parameters, half_data, output] for exe in (hoshizu, in_place)], [output],
                   lambda: shutil.copyfile(old_sheet, output), w1_rounds, directory)
    remove([data, half_data, old_sheet])
    parameters, data, _, _ = make_w2(directory, megabytes)
    outputs = [os.path.join(directory, "w2.wj2"), os.path.join(directory, "w2.IGN")]
    measure_commit("C W2", [[exe, parameters, data, outputs[0]] for exe in (hoshizu, in_place)], outputs,
                   lambda: None, rounds, directory)
    os.remove(data)


def empty_run(hoshizu, directory, runs, durable):
    """The median wall time of a run over an empty input: start-up, the
    parameter file, the opens and the closes; against dd writing the same
    worksheet (with fsync when the program syncs), interleaved. Returns
    both medians in seconds."""
    parameters = os.path.join(directory, "empty.par")
    data = os.path.join(directory, "empty.dat")
    output = os.path.join(directory, "empty.wj2")
    copy = os.path.join(directory, "empty-copy.wj2")
    with open(parameters, "w", encoding="ascii") as f:
        f.write(layout_lines(W1_FIELDS) + "WRITE=O\n")
    open(data, "wb").close()
    timed([hoshizu, parameters, data, output], cwd=directory)
    source = os.path.join(directory, "empty-source.wj2")  # the worksheet dd writes
    os.replace(output, source)
    dd = ["dd", "if=" + source, "of=" + copy, "status=none"] + (["conv=fsync"] if durable else [])
    walls, dd_walls = [], []
    for _ in range(runs):
        remove([output, copy])
        walls.append(timed([hoshizu, parameters, data, output], cwd=directory)[0])
        dd_walls.append(timed(dd, cwd=directory)[0])
    remove([output, copy, source])
    true_walls = [timed(["true"])[0] for _ in range(runs)]
    wall, dd_wall = statistics.median(walls), statistics.median(dd_walls)
    print("E   empty run %7.2f ms  (dd%s %5.2f ms, true %5.2f ms)" % (
        wall * 1e3, " with fsync" if durable else "", dd_wall * 1e3, statistics.median(true_walls) * 1e3))
    return wall, dd_wall


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("hoshizu")
    parser.add_argument("--w2-megabytes", type=int, default=1024)
    parser.add_argument("--rounds", type=int, default=5, help="A B rounds of W2")
    parser.add_argument("--w1-rounds", type=int, default=21, help="A B rounds of W1 (short runs)")
    parser.add_argument("--durable", choices=("auto", "yes", "no"), default="auto",
                        help="whether the proxies sync their copies (auto: when the program calls fsync)")
    parser.add_argument("--empty-runs", type=int, default=41)
    parser.add_argument("--csv-rows", type=int, default=1000000)
    parser.add_argument("--memory-records", type=int, default=10000000,
                        help="records of M, the memory of each output against 10,000 records")
    parser.add_argument("--only", choices=("E", "W1", "W2", "W4", "M", "C"), action="append",
                        help="run only these workloads (repeatable)")
    parser.add_argument("--show-rounds", action="store_true", help="print the wall times of every round")
    parser.add_argument("--measure", help="the measure_child executable (default: BUILD/bench/measure_child)")
    parser.add_argument("--in-place", help="the in-place build of C (default: BUILD/bench/hoshizu-in-place)")
    arguments = parser.parse_args()
    hoshizu = os.path.abspath(arguments.hoshizu)
    global MEASURE, SHOW_ROUNDS
    SHOW_ROUNDS = arguments.show_rounds
    MEASURE = arguments.measure or os.path.join(os.path.dirname(hoshizu), "bench", "measure_child")
    durable = arguments.durable == "yes" or (arguments.durable == "auto" and makes_outputs_durable(hoshizu))
    in_place = arguments.in_place or os.path.join(os.path.dirname(hoshizu), "bench", "hoshizu-in-place")
    only = set(arguments.only or ("E", "W1", "W2", "W4", "M", "C"))
    print("proxies %s their copies" % ("sync" if durable else "do not sync"))
    directory = tempfile.mkdtemp(prefix="hoshizu-bench-")
    missed = []
    try:
        if "E" in only:
            wall, dd_wall = empty_run(hoshizu, directory, arguments.empty_runs, durable)
            if wall > dd_wall + 1e-3:
                missed.append("E (the empty run) is more than 1 ms slower than dd")
        if "W1" in only:
            results = w1_workloads(hoshizu, directory, durable, arguments.w1_rounds)
            ratio, _, rate, _ = results["W1"]
            if ratio > 1.3:
                missed.append("W1 is more than 1.3x its proxy")
            if rate < 10e6:
                missed.append("W1 writes fewer than 10 million cells a second")
            if "W1x" in results and results["W1x"][0] > 1.3:
                missed.append("W1x (XLSX) is more than 1.3x its proxy")
        if "W2" in only:
            results = w2_workloads(hoshizu, directory, arguments.w2_megabytes, durable, arguments.rounds)
            ratio, peak, _, fixed_wall = results["W2"]
            if ratio > 1.05:
                missed.append("W2 is more than 1.05x its proxy")
            if peak >= 16:
                missed.append("W2 peaks at 16 MB or more")
            if results["W2v"][3] > 1.2 * fixed_wall:
                missed.append("W2 with RECFM=V is more than 1.2x the fixed-length W2")
        if "W4" in only:
            parameters, data, _, _ = make_w1(directory)
            csv = writes_format(hoshizu, parameters, data, os.path.join(directory, "w1.csv"), directory, b"\xEF\xBB\xBF")
            os.remove(data)
            if csv:
                ratio, _ = csv_workload(hoshizu, arguments.csv_rows, directory, durable, arguments.rounds)
                if ratio > 4:
                    missed.append("W4 (CSV) is more than 4x its proxy")
        if "M" in only:
            for output, small, large in memory_workloads(hoshizu, directory, arguments.memory_records):
                print("M   %-4s peak %6.1f MB at 10,000 records, %6.1f MB at %d" % (output, small, large,
                                                                                    arguments.memory_records))
                if large > small + 1:
                    missed.append("M: the %s output's memory grows with the records" % output)
        if "C" in only:
            if os.path.exists(in_place):
                commit_workloads(hoshizu, os.path.abspath(in_place), directory, arguments.w2_megabytes,
                                 arguments.rounds, arguments.w1_rounds)
            else:
                print("C   skipped: no in-place build at %s" % in_place)
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    for miss in missed:
        print("target missed: " + miss)
    return 1 if missed else 0


def writes_format(hoshizu, parameters, data, output, directory, magic):
    """True when this build writes the output (named for its format) as a
    file that starts with magic."""
    try:
        timed([hoshizu, parameters, data, output], cwd=directory)
    except RuntimeError:
        return False
    with open(output, "rb") as f:
        return f.read(len(magic)) == magic


if __name__ == "__main__":
    sys.exit(main())
