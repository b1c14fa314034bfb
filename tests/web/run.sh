#!/usr/bin/env bash
# The web page, built with emscripten, then checked in headless Chromium and
# headless Firefox against the console programs of this build.
#
#   run.sh SOURCE_DIR NATIVE_BIN_DIR SITE_DIR EMSCRIPTEN_BUILD_DIR build
#     builds the page (once, for every check)
#   run.sh SOURCE_DIR NATIVE_BIN_DIR SITE_DIR EMSCRIPTEN_BUILD_DIR chromium|firefox [PART]
#     checks it in a browser: the part of browser.mjs named, or all of them
#
# Skips (status 77) where a tool is missing or npm cannot fetch the page's
# packages, unless RATMAT_REQUIRE_ALL=1.
set -euo pipefail
source=$1 bin=$2 site=$3 webbuild=$4 what=${5:-chromium} part=${6:-all}
source "$source/tests/support/need.sh"

need em++ emscripten
need node nodejs
need npm npm
packages() {
  node -e 'const p = require(process.argv[1]);
    console.log(Object.entries({ ...p.dependencies, ...p.devDependencies }).map(([n, v]) => n + "@" + v).join(" "))' \
    "$source/web/package.json"
}

if [ "$what" = build ]; then
  # The build of the page, quietly unless it fails (ctest may run inside
  # make). npm failing to fetch a package (no registry, or no such package)
  # is a missing tool; any other failure fails.
  mkdir -p "$webbuild"
  log=$webbuild/make-web.log
  if ! env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$source" --no-print-directory web \
      WEB="$site" WEB_BUILD="$webbuild" JOBS="${JOBS:-4}" >"$log" 2>&1; then
    code=$(grep -Eo 'npm (error|ERR!) code (E[A-Z0-9]+)' "$log" | head -n 1 | awk '{print $4}') || true
    case $code in
    ECONNREFUSED | ECONNRESET | ENOTFOUND | EAI_AGAIN | ETIMEDOUT | ENETUNREACH | EHOSTUNREACH | ENOTCACHED | E404 | ETARGET | E5??)
      rm -f "$site/ratmat.html"
      skip "the npm packages $(packages) (npm ci failed: $code; see $log)"
      ;;
    esac
    cat "$log"
    exit 1
  fi

  # Each form of the page at most 1.5 MB: the folder, and the single file.
  folder=$(du -sb --exclude=ratmat.html "$site" | cut -f1)
  file=$(stat -c %s "$site/ratmat.html")
  echo "web page: the folder $folder bytes, the single file $file bytes"
  [ "$folder" -le 1572864 ] || { echo "FAIL: the folder exceeds 1.5 MB"; exit 1; }
  [ "$file" -le 1572864 ] || { echo "FAIL: ratmat.html exceeds 1.5 MB"; exit 1; }
  exit 0
fi

if [ "$what" = firefox ]; then
  need "${FIREFOX:-firefox-esr}" firefox-esr
  export FIREFOX=$(command -v "${FIREFOX:-firefox-esr}")
else
  need "${CHROMIUM:-chromium}" chromium
  export CHROMIUM=$(command -v "${CHROMIUM:-chromium}")
fi
# The page is built by the test web.page; without it (npm could not fetch
# the packages) there is nothing to check.
[ -f "$site/ratmat.html" ] && [ -d "$webbuild/web/npm/node_modules" ] ||
  skip "the page that web.page builds (the npm packages $(packages))"
exec node "$source/tests/web/browser.mjs" "$site" "$bin" "$webbuild/web/npm/node_modules" "$webbuild/screenshots" "$what" "$part"
