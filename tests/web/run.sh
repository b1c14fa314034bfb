#!/usr/bin/env bash
# Builds the web page and checks it in headless Chromium against the console
# programs. Skips (status 77) where a tool is missing, unless RATMAT_REQUIRE_ALL=1.
# usage: run.sh SOURCE_DIR NATIVE_BIN_DIR SITE_DIR EMSCRIPTEN_BUILD_DIR
set -euo pipefail
source=$1 bin=$2 site=$3 webbuild=$4

need() {
  command -v "$1" >/dev/null && return 0
  echo "SKIP: needs $1 (Debian package $2)"
  [ "${RATMAT_REQUIRE_ALL:-}" = 1 ] && exit 1
  exit 77
}
need em++ emscripten
need "${CHROMIUM:-chromium}" chromium
need node nodejs
need npm npm

# The build of the page, quietly unless it fails (ctest may run inside make).
mkdir -p "$webbuild"
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$source" --no-print-directory web \
  WEB="$site" WEB_BUILD="$webbuild" JOBS="${JOBS:-4}" >"$webbuild/make-web.log" 2>&1 ||
  { cat "$webbuild/make-web.log"; exit 1; }
size=$(du -sb --exclude=screenshot.png "$site" | cut -f1)
echo "web page: $size bytes in $site"
[ "$size" -le 1572864 ] || { echo "FAIL: the page exceeds 1.5 MB"; exit 1; }
export CHROMIUM=$(command -v "${CHROMIUM:-chromium}")
exec node "$source/tests/web/browser.mjs" "$site" "$bin" "$webbuild/web/npm/node_modules"
