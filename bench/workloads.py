#!/usr/bin/env python3
"""Whole-run workloads through the real hoshizu executable.

  bench/workloads.py BUILD/hoshizu [--w2-megabytes N] [--repeat N] [--csv-rows N] [--measure PATH]

W1, a full sheet: 8192 records of 224 bytes, 36 fields of every type (35
cells a row and one S field), one row each. W2, skip-heavy: 100-byte records
(1 GB by default) of which a LINE2 key skips all but 8192 into the .IGN file.
W4, CSV without a row limit: W1's layout to a .csv output, 100,000 and
--csv-rows (1,000,000 by default) records; its memory must stay flat.

For each: wall time (best of --repeat runs, warm cache), input MB/s, cells/s,
peak memory of the child (wait4, through measure_child), and in the same run the time of cp
moving the same bytes (input to /dev/null, plus a file of the output's size
copied), with the ratio of the two. The inputs are made in a temporary
directory outside the source tree and removed afterwards. Exits 1 when a
run fails or a target is missed (reported, never a test)."""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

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


def run_csv_workloads(hoshizu, rows, repeat, directory):
    """W4 at 100,000 rows and at rows; the peaks in MB."""
    peaks = []
    for count in (100000, rows):
        parameters, data, _, cells = make_w1(directory, count, "w4")
        output = os.path.join(directory, "w4.csv")
        _, _, peak, _ = run_workload("W4", hoshizu, parameters, data, [output], cells, repeat, directory)
        lines = count_lines(output)
        print("    %d records, %d CSV lines, peak %.1f MB" % (count, lines, peak))
        if lines != count:
            raise RuntimeError("W4 wrote %d lines for %d records" % (lines, count))
        peaks.append(peak)
        os.remove(data)
        os.remove(output)
    return peaks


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


def cp_proxy(directory, input_path, output_bytes):
    """cp of the input to /dev/null plus cp of a file of the output's size."""
    stand_in = os.path.join(directory, "output-size.bin")
    with open(stand_in, "wb") as f:
        f.truncate(0)
        chunk = b"\x5A" * (1 << 20)
        left = output_bytes
        while left > 0:
            f.write(chunk[:min(left, len(chunk))])
            left -= len(chunk)
    read_time, _ = timed(["cp", input_path, "/dev/null"])
    copy = os.path.join(directory, "output-copy.bin")
    write_time, _ = timed(["cp", stand_in, copy])
    os.remove(copy)
    os.remove(stand_in)
    return read_time + write_time


def run_workload(name, hoshizu, parameters, input_path, outputs, cells, repeat, directory):
    best = None
    peak = 0
    proxy = None
    output = outputs[0]
    for _ in range(repeat):
        for path in outputs:
            if os.path.exists(path):
                os.remove(path)
        wall, rss = timed([hoshizu, parameters, input_path, output], cwd=directory)
        best = wall if best is None else min(best, wall)
        peak = max(peak, rss)
        output_bytes = sum(os.path.getsize(p) for p in outputs)
        proxy_time = cp_proxy(directory, input_path, output_bytes)
        proxy = proxy_time if proxy is None else min(proxy, proxy_time)
    input_mb = os.path.getsize(input_path) / 1e6
    print("%-3s wall %8.3f s  input %8.1f MB/s  %6.2f M cells/s  peak %6.1f MB  cp proxy %7.3f s  ratio %5.2f"
          % (name, best, input_mb / best, cells / best / 1e6, peak / 1024, proxy, best / proxy))
    return best, proxy, peak / 1024, cells / best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("hoshizu")
    parser.add_argument("--w2-megabytes", type=int, default=1024)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--csv-rows", type=int, default=1000000)
    parser.add_argument("--measure", help="the measure_child executable (default: BUILD/bench/measure_child)")
    arguments = parser.parse_args()
    hoshizu = os.path.abspath(arguments.hoshizu)
    global MEASURE
    MEASURE = arguments.measure or os.path.join(os.path.dirname(hoshizu), "bench", "measure_child")
    directory = tempfile.mkdtemp(prefix="hoshizu-bench-")
    missed = []
    try:
        parameters, data, _, cells = make_w1(directory)
        output = os.path.join(directory, "w1.wj2")
        wall, proxy, peak, rate = run_workload("W1", hoshizu, parameters, data, [output], cells,
                                               arguments.repeat, directory)
        if wall > 8 * proxy:
            missed.append("W1 is more than 8x the cp proxy")
        if rate < 10e6:
            missed.append("W1 writes fewer than 10 million cells a second")
        xlsx = os.path.join(directory, "w1.xlsx")
        if writes_format(hoshizu, parameters, data, xlsx, directory, b"PK"):
            run_workload("W1x", hoshizu, parameters, data, [xlsx], cells, arguments.repeat, directory)
        csv = writes_format(hoshizu, parameters, data, os.path.join(directory, "w1.csv"), directory, b"\xEF\xBB\xBF")
        os.remove(data)
        parameters, data, record_length, cells = make_w2(directory, arguments.w2_megabytes)
        outputs = [os.path.join(directory, "w2.wj2"), os.path.join(directory, "w2.IGN")]
        wall, proxy, peak, _ = run_workload("W2", hoshizu, parameters, data, outputs, cells,
                                            arguments.repeat, directory)
        if wall > 2 * proxy:
            missed.append("W2 is more than 2x the cp proxy")
        if peak >= 16:
            missed.append("W2 peaks at 16 MB or more")
        fixed_wall = wall
        parameters, data = make_w2v(directory, parameters, data, record_length)
        outputs = [os.path.join(directory, "w2v.wj2"), os.path.join(directory, "w2v.IGN")]
        wall, _, _, _ = run_workload("W2v", hoshizu, parameters, data, outputs, cells, arguments.repeat, directory)
        if wall > 1.2 * fixed_wall:
            missed.append("W2 with RECFM=V is more than 1.2x the fixed-length W2")
        os.remove(data)
        if csv:
            small, large = run_csv_workloads(hoshizu, arguments.csv_rows, 1, directory)
            print("W4 memory: %.1f MB at 100,000 rows, %.1f MB at %d rows" % (small, large, arguments.csv_rows))
            if large > small + 1:
                missed.append("W4 memory grows with the rows")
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
