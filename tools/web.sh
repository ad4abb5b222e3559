#!/bin/sh
# Builds the web version and serves it on http://127.0.0.1:8080/ until Ctrl-C.
#   --host ADDR   listen on ADDR instead (0.0.0.0: every interface, so a phone on the same
#                 network can open http://<this machine's address>:8080/)
#   --port N      another port
#   --no-serve    build only (the page is then in build/web/site)
set -eu
cd "$(dirname "$0")/.."
host=127.0.0.1
port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    --no-serve) serve=0; shift ;;
    *) echo "web.sh: unknown option $1 (--host ADDR, --port N, --no-serve)" >&2; exit 2 ;;
  esac
done
./tools/setup_web.sh
export NODE_PATH=/usr/share/nodejs
cmake --preset web
cmake --build --preset web --target web_site -j "${MINE_WEB_JOBS:-4}"
if [ "$serve" -eq 1 ]; then
  echo "web.sh: serving build/web/site on http://$host:$port/ (Ctrl-C stops)"
  exec /usr/bin/python3 -m http.server --bind "$host" --directory build/web/site "$port"
fi
