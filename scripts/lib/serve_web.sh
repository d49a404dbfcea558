#!/usr/bin/env bash
# scripts/run.sh --web: installs what is missing, builds the web page in
# build-web/ and serves build-web/site/ on 127.0.0.1 until Ctrl+C; port 8000,
# or a free one when 8000 is taken.
set -uo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/stage.sh

printf '==> Checking the Debian packages the page needs\n'
start=$SECONDS
bash scripts/deps.sh web || exit 1
printf '    done in %s\n' "$(elapsed "$start")"

stage "Configuring build-web/" build-web/logs/configure.log \
    "read the log; a missing package belongs in scripts/deps.sh." cmake --preset web || exit 1
stage "Building the page in build-web/ ($(nproc) jobs)" build-web/logs/build.log \
    "the first error in the log names the file and line to fix." \
    cmake --build --preset web -j "$(nproc)" || exit 1

exec python3 - build-web/site <<'PYTHON'
import functools
import http.server
import sys

site = sys.argv[1]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 8000), handler)
except OSError:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
with server:
    print(f"==> Serving {site}/: open http://127.0.0.1:{server.server_port}/ in a browser "
          f"(or {site}/index.html as a file); Ctrl+C ends it", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
PYTHON
