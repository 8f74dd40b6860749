#!/usr/bin/env python3
"""The full-sheet workload written as a WJ2 worksheet and as an XLSX workbook.

8192 records of 200 bytes, 35 fields (E J K Z P N S, five of each), one row
each: 30 cells a row. Each output is converted several times; the best wall
time is kept, and the peak memory of one run is measured.

    python3 bench/xlsx_full_sheet.py [BUILD_DIR] [RUNS]

BUILD_DIR is the CMake build directory holding hoshizu (default: build).
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

RECORDS = 8192
# (type letter, decimals, length, format letter) of one group; five groups.
GROUP = [("E", "", 6, "L"), ("J", "", 8, "C"), ("K", "", 6, "R"), ("Z", "2", 7, "F"),
         ("P", "", 4, ","), ("N", "", 7, "G"), ("S", "", 2, " ")]
FIELDS = GROUP * 5
CELLS_PER_ROW = sum(1 for field in FIELDS if field[0] != "S")

EBCDIC = {" ": 0x40, **{str(d): 0xF0 + d for d in range(10)},
          **{chr(ord("A") + i): 0xC1 + i for i in range(9)},
          **{chr(ord("J") + i): 0xD1 + i for i in range(9)},
          **{chr(ord("S") + i): 0xE2 + i for i in range(8)}}


def ebcdic(text, length):
    return bytes(EBCDIC[c] for c in text.ljust(length)[:length])


def jef(text, length):
    data = text.encode("euc_jp")  # JEF kanji share the JIS X 0208 rows
    return (data + b"\x40" * length)[:length]


def zoned(value, length):
    digits = [0xF0 + int(d) for d in str(abs(value)).rjust(length, "0")[-length:]]
    digits[-1] = (0xD0 if value < 0 else 0xC0) | (digits[-1] & 0x0F)
    return bytes(digits)


def packed(value, length):
    digits = str(abs(value)).rjust(length * 2 - 1, "0")[-(length * 2 - 1):] + ("D" if value < 0 else "C")
    return bytes.fromhex(digits)


def record(number):
    parts = []
    for group in range(5):
        value = number * 7 + group
        parts += [ebcdic("ITEM%d" % (value % 100), 6), jef("売上合計"[: 1 + value % 4], 8),
                  "ｼｮｳﾋﾝ".encode("cp932").ljust(6), zoned(value * 13 - 50000, 7),
                  packed(value * 3 - 9000, 4), (" %d.%d" % (value % 10000, value % 10)).encode().ljust(7),
                  b"  "]
    return b"".join(parts)


def parameter_file():
    field_line = "".join((letter + decimals).ljust(length) for letter, decimals, length, _ in FIELDS)
    format_line = "".join(fmt.ljust(length) for _, _, length, fmt in FIELDS)
    return (field_line + "\n" + format_line + "\nWRITE=O\n").encode("cp932")


def peak_memory_kb(command, directory):
    """The peak resident memory of one run, from a child that runs alone."""
    probe = ("import resource, subprocess, sys;"
             "subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True);"
             "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    out = subprocess.run([sys.executable, "-c", probe] + command, cwd=directory, check=True,
                         capture_output=True, text=True)
    return int(out.stdout.strip())


def measure(hoshizu, directory, output, runs):
    command = [hoshizu, "w1.par", "w1.dat", output]
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, cwd=directory, stdout=subprocess.DEVNULL, check=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, peak_memory_kb(command, directory), os.path.getsize(os.path.join(directory, output))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    hoshizu = os.path.abspath(os.path.join(build, "hoshizu"))
    directory = tempfile.mkdtemp(prefix="hoshizu-bench-")
    try:
        data = b"".join(record(i) for i in range(RECORDS))
        with open(os.path.join(directory, "w1.dat"), "wb") as out:
            out.write(data)
        with open(os.path.join(directory, "w1.par"), "wb") as out:
            out.write(parameter_file())
        cells = RECORDS * CELLS_PER_ROW
        print("W1 full sheet: %d records of %d bytes, %d fields, %d cells; best of %d runs"
              % (RECORDS, len(data) // RECORDS, len(FIELDS), cells, runs))
        print("%-6s %10s %10s %12s %12s %12s" % ("output", "wall s", "input MB/s", "cells/s", "peak MB", "file KB"))
        for output in ("w1.wj2", "w1.xlsx"):
            wall, peak, size = measure(hoshizu, directory, output, runs)
            print("%-6s %10.3f %10.1f %12.0f %12.1f %12.0f"
                  % (output.split(".")[1].upper(), wall, len(data) / wall / 1e6, cells / wall, peak / 1024,
                     size / 1024))
    finally:
        shutil.rmtree(directory)


if __name__ == "__main__":
    main()
