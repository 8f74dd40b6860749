#!/usr/bin/env python3
"""Checks a printed workbook (a PDF) against the cells it should show.

  printed_cells.py PDF CSV [HEADING]

CSV is the same run's CSV file. Every label in it (a field that is no
number: the print shows numbers in their formats) must stand whole in the
PDF's text, and no two words of a printed line may overlap: a
reader that clips a cell too narrow for its text still draws the whole text,
over its neighbour's. With HEADING, every page but the first must begin with
that text (the print titles repeated). Prints what is wrong and exits 1, or
exits 0. Reads the PDF with pdftotext (poppler-utils)."""
import csv
import re
import subprocess
import sys
from html import unescape

NUMBER = re.compile(r"-?[0-9.]+(e[-+][0-9]+)?|[0-9]{4}-[0-9]{2}-[0-9]{2}")
WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>')


def pages_of(pdf):
    xhtml = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
    return [[(float(a), float(b), float(c), float(d), unescape(t)) for a, b, c, d, t in WORD.findall(page)]
            for page in xhtml.split("<page ")[1:]]


def lines_of(words):
    """The words of each printed line, left to right: words whose middles lie
    within 3 points of each other (cells of one row in different fonts)."""
    lines = []
    for word in sorted(words, key=lambda word: word[1] + word[3]):
        middle = (word[1] + word[3]) / 2
        if lines and middle - lines[-1][0] < 3:
            lines[-1][1].append(word)
        else:
            lines.append((middle, [word]))
    return [sorted(line) for _, line in lines]


def overlaps(words):
    """Pairs of words on one line whose boxes overlap."""
    return [(left[4], right[4]) for line in lines_of(words) for left, right in zip(line, line[1:])
            if left[2] > right[0] + 0.5]


def main():
    pdf, cells = sys.argv[1], sys.argv[2]
    heading = sys.argv[3] if len(sys.argv) > 3 else None
    pages = pages_of(pdf)
    faults = []
    text = " ".join(word[4] for page in pages for word in page)
    with open(cells, encoding="utf-8-sig", newline="") as f:
        for row in csv.reader(f):
            for cell in row:
                if cell and not NUMBER.fullmatch(cell) and " ".join(cell.split()) not in text:
                    faults.append("missing: %r" % cell)
    for number, page in enumerate(pages, 1):
        faults += ["page %d: %r over %r" % (number, left, right) for left, right in overlaps(page)]
        if heading and number > 1:
            lines = lines_of(page)
            if len(lines) < 2 or lines[1][0][4] != heading:  # the line after the page header
                faults.append("page %d does not begin with %r" % (number, heading))
    for fault in faults[:20]:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
