#!/usr/bin/env bash
# CI's browser step: the page built by `make web` driven in Debian's headless Chromium with a
# touch screen (tools/web/drive.js): through the title to a battle, steering by a drag, a
# screenshot, the frame rate, saved progress across a reload. puppeteer-core comes from npm at the
# versions of package-lock.json; the browser is the machine's own.
#
#   tools/web/ci.sh [BUILD_DIR]     (default build-web; results in BUILD_DIR/web-test/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-web}" && pwd)
[ -f "$build/zqv.html" ] || { echo "web test: no page in $build (run \`make web\`)" >&2; exit 1; }
command -v chromium >/dev/null || { echo "web test: chromium not found (\`make web-test\` installs it)" >&2; exit 1; }
cd "$root/tools/web"
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    # No browser download: puppeteer-core drives the machine's Chromium.
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error
fi
# Bounded: a page that hangs fails the step instead of the whole CI run.
timeout "${ZQV_WEB_TEST_TIMEOUT:-300}" node drive.js "$build" "$build/web-test"
