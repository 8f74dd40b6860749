#!/bin/sh
# Converts the bundled example (sales.par, sales.dat) into BUILD/demo/ and
# shows what a user sees: the console output, decoded from Shift-JIS for a
# UTF-8 terminal, and the first and last rows of the cells as CSV; then
# where the workbook, the CSV file and the 1-2-3 worksheet are.
# Usage: examples/demo.sh [BUILD]    (make demo runs it with "build")
set -e
examples=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
demo="$build/demo"

mkdir -p "$demo"
cd "$demo"
# An old output would make hoshizu ask whether to overwrite it.
rm -f sales.wj2 sales.xlsx sales.IGN sales.csv

# Converts the example into the file named; the console into console.txt.
convert() {
  status=0
  "$build/hoshizu" "$examples/sales.par" "$examples/sales.dat" "$1" >console.txt || status=$?
  if [ "$status" -ne 0 ]; then
    iconv -f CP932 -t UTF-8 console.txt
    echo "hoshizu failed with status $status" >&2
    exit "$status"
  fi
}

echo "\$ hoshizu sales.par sales.dat sales.xlsx    (in $demo)"
convert sales.xlsx
iconv -f CP932 -t UTF-8 console.txt
# The same cells as CSV and as the 1-2-3 worksheet.
convert sales.csv
convert sales.wj2
rm -f console.txt

rows=$(wc -l <sales.csv)
echo
echo "\$ wj2cat sales.wj2    (row 1 is the TITLE row, column B the page's date; $rows rows in all)"
"$build/wj2cat" sales.wj2 >demo.csv
head -n 8 demo.csv
echo "..."
tail -n 2 demo.csv
rm -f demo.csv
echo
echo "Skipped page headers and trailers, raw: $demo/sales.IGN ($(wc -c <sales.IGN) bytes)"
echo
echo "The workbook, for any modern spreadsheet (ready to print): $demo/sales.xlsx"
echo "The same cells as CSV in UTF-8:                           $demo/sales.csv"
echo "The same cells as a Lotus 1-2-3 worksheet (WJ2):          $demo/sales.wj2"
