#!/bin/sh
# Installs SheetJS (the npm package xlsx 0.18.5), a real reader of WJ2
# worksheets, into a cache folder outside the source tree, once. Prints the
# folder that holds node_modules/xlsx. Exits 1 when npm is missing or the
# install fails. With --find it only looks (no network, as the tests do)
# and exits 1 when SheetJS is not installed.
set -e
version=0.18.5
prefix=${HOSHIZU_NPM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hoshizu-npm}
package="$prefix/node_modules/xlsx/package.json"
if [ -f "$package" ] && grep -q "\"version\": \"$version\"" "$package"; then
  echo "$prefix"
  exit 0
fi
[ "${1:-}" != --find ] || exit 1
command -v npm >/dev/null 2>&1 || { echo "npm is not installed" >&2; exit 1; }
mkdir -p "$prefix"
npm install --prefix "$prefix" --no-audit --no-fund --no-save --loglevel=error "xlsx@$version" </dev/null >&2
echo "$prefix"
