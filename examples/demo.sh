#!/bin/sh
# Converts the bundled example (sales.par, sales.dat) into BUILD/demo/ and
# shows what a user sees: the console output, decoded from Shift-JIS for a
# UTF-8 terminal, and the cells of the new worksheet as CSV (wj2cat).
# Usage: examples/demo.sh [BUILD]    (make demo runs it with "build")
set -e
examples=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
demo="$build/demo"

mkdir -p "$demo"
cd "$demo"
# An old worksheet would make hoshizu ask whether to overwrite or append.
rm -f sales.wj2 sales.xlsx sales.IGN sales.csv

echo "\$ hoshizu sales.par sales.dat sales.wj2    (in $demo)"
status=0
"$build/hoshizu" "$examples/sales.par" "$examples/sales.dat" sales.wj2 >console.txt || status=$?
iconv -f CP932 -t UTF-8 console.txt
rm -f console.txt
if [ "$status" -ne 0 ]; then
  echo "hoshizu failed with status $status" >&2
  exit "$status"
fi

"$build/wj2cat" sales.wj2 >sales.csv
rows=$(wc -l <sales.csv)
echo
echo "\$ wj2cat sales.wj2    (row 1 is the TITLE row; all $rows rows are in $demo/sales.csv)"
head -n 8 sales.csv
echo "..."
tail -n 2 sales.csv
echo
echo "Skipped page headers and trailers, raw: $demo/sales.IGN ($(wc -c <sales.IGN) bytes)"

# The same conversion into a workbook that any modern spreadsheet opens.
"$build/hoshizu" "$examples/sales.par" "$examples/sales.dat" sales.xlsx >/dev/null
echo "The same cells as an XLSX workbook: $demo/sales.xlsx"
