#!/bin/sh
# Runs hoshizu on the bundled example. For now it prints the parameter
# template, decoded from Shift-JIS for a UTF-8 terminal.
set -e
build=${1:-build}
"$build/hoshizu" /P | iconv -f CP932 -t UTF-8
