#!/usr/bin/env bash
# Load on `tabulon serve` over loopback: wrk asks for 99-problem sheets (each family in
# turn, a new seed each time) for SECONDS (default 30) on CONNECTIONS (default 32), after a
# first 1,000 requests, and says the median and 99th-percentile latency, the sheets a
# second, the errors, and the server's resident memory after the first 1,000 requests and
# at the end. With SLOW, that many other connections (from 127.0.0.2 to 127.0.0.51, as
# other laptops) meanwhile send a request's head a byte a second, connecting again when cut
# off. Only loopback is ever asked; the server is stopped at the end.
#   bench/serve_load.sh BUILD_DIR [SECONDS] [CONNECTIONS] [SLOW]
set -euo pipefail
exec </dev/null
build=$(realpath "$1")
seconds=${2:-30}
connections=${3:-32}
slow=${4:-0}
command -v wrk >/dev/null || { echo "serve_load: wrk is not installed (tools/setup --test)" >&2; exit 1; }
work=$(mktemp -d)
server=""
dripper=""
cleanup() {
  [ -z "$dripper" ] || kill "$dripper" 2>/dev/null || true
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/said"
"$build/tabulon" serve --listen 127.0.0.1:0 >"$work/said" 2>"$work/requests.log" &
server=$!
read -r -t 10 said <"$work/said"
address=$(sed -n 's|^Tabulon is at \(http://127\.0\.0\.1:[0-9]*\)/$|\1|p' <<<"$said")
[ -n "$address" ] || { echo "serve_load: the server said '$said'" >&2; exit 1; }

# Each of wrk's threads counts its own answers; errors are answers other than 200 and
# sockets that failed. `first` stops each thread after its share of the first requests.
cat >"$work/sheets.lua" <<'LUA'
local kinds = {
  "kind=whole&operation=multiply&digits=4,4",
  "kind=integer&operation=subtract&digits=4,4",
  "kind=decimal&operation=divide&places=2&digits=3,2",
  "kind=fraction&operation=add&max-denominator=50&max-numerator=50",
}
local n = 0
local answers = 0
local limit = tonumber(os.getenv("SERVE_LOAD_FIRST") or "0")
function setup(thread)
  thread:set("id", math.random(1, 1000000))
end
request = function()
  n = n + 1
  local seed = (id or 0) * 100000 + n
  return wrk.format("GET", "/sheet.pdf?" .. kinds[n % #kinds + 1] .. "&count=99&seed=" .. seed)
end
response = function(status)
  answers = answers + 1
  if limit > 0 and answers >= limit then wrk.thread:stop() end
end
done = function(summary, latency)
  local errors = summary.errors
  io.write(string.format("requests %d\nnon200 %d\nsocket_errors %d\np50_ms %.2f\np99_ms %.2f\nper_second %.0f\n",
    summary.requests, errors.status, errors.connect + errors.read + errors.write + errors.timeout,
    latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    summary.requests / (summary.duration / 1e6)))
end
LUA

if [ "$slow" -gt 0 ]; then
  command -v python3 >/dev/null || { echo "serve_load: python3 is not installed" >&2; exit 1; }
  python3 - "${address##*:}" "$slow" <<'PY' &
import socket, sys, time
port, count = int(sys.argv[1]), int(sys.argv[2])
head = b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"a" * 100000
def opened(n):
    sock = socket.socket()
    sock.bind((f"127.0.0.{2 + n % 50}", 0))
    sock.connect(("127.0.0.1", port))
    return [sock, 0]
drips = [opened(n) for n in range(count)]
while True:
    for n, drip in enumerate(drips):
        try:
            drip[0].send(head[drip[1]:drip[1] + 1])
            drip[1] += 1
        except OSError:
            drip[0].close()
            try:
                drips[n] = opened(n)
            except OSError:
                sys.exit(0)  # the server has stopped
    time.sleep(1)
PY
  dripper=$!
  sleep 2
fi

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$server/status"; }

threads=2
SERVE_LOAD_FIRST=$((1000 / threads)) wrk -t"$threads" -c"$connections" -d60s -s "$work/sheets.lua" \
  "$address/" >"$work/first.txt"
first_requests=$(awk '/^requests/ {print $2}' "$work/first.txt")
rss_first=$(rss_kb)
wrk -t"$threads" -c"$connections" -d"${seconds}s" --timeout 5s -s "$work/sheets.lua" "$address/" \
  >"$work/run.txt"
rss_end=$(rss_kb)
value() { awk -v k="$1" '$1 == k {print $2}' "$work/run.txt"; }
errors=$(($(value non200) + $(value socket_errors)))
first_errors=$(($(awk '/^non200/ {print $2}' "$work/first.txt") + $(awk '/^socket_errors/ {print $2}' "$work/first.txt")))
echo "99-problem sheets, ${seconds} s on ${connections} connections over loopback (wrk, ${threads} threads)$([ "$slow" -eq 0 ] || echo ", $slow slow connections alongside")"
echo "  requests:          $(value requests) ($(value per_second) sheets a second)"
echo "  latency:           p50 $(value p50_ms) ms, p99 $(value p99_ms) ms"
echo "  errors:            $errors (and $first_errors in the first $first_requests requests)"
echo "  resident memory:   $((rss_first / 1024)) MB after the first $first_requests requests, $((rss_end / 1024)) MB at the end ($(awk -v a="$rss_first" -v b="$rss_end" 'BEGIN {printf "%+.1f", (b - a) * 100 / a}') %)"
kill -TERM "$server"
wait "$server" || true
server=""
