#!/usr/bin/env bash
# The README's reverse-proxy section, tried with Debian's nginx on loopback: the server on
# a loopback port with --public-url naming the proxy's address, nginx in front with the
# README's location block. Over plain HTTP (no certificates here), so the https:// origin
# itself is left to the server's own tests.
#   proxy_check.sh PATH/TO/tabulon
set -euo pipefail
exec </dev/null
program=$1
# Skipped (77) where nginx is not installed: tools/setup leaves it out.
nginx=$(command -v nginx || true)
[ -n "$nginx" ] || [ ! -x /usr/sbin/nginx ] || nginx=/usr/sbin/nginx
[ -n "$nginx" ] || { echo "proxy_check: nginx is not installed; skipped" >&2; exit 77; }
work=$(mktemp -d)
server=""
proxy=""
cleanup() {
  [ -z "$proxy" ] || kill "$proxy" 2>/dev/null || true
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
proxy_port=$(free_port)
public="http://127.0.0.1:$proxy_port"

mkfifo "$work/said"
"$program" serve --listen 127.0.0.1:0 --public-url "$public/" >"$work/said" 2>"$work/log" &
server=$!
read -r -t 10 said <"$work/said"
listening=$(sed -n 's|^Tabulon is at '"$public"'/ (listening on \(127\.0\.0\.1:[0-9]*\))$|\1|p' <<<"$said")
[ -n "$listening" ] || { echo "the server said: $said" >&2; exit 1; }

cat >"$work/nginx.conf" <<CONF
daemon off;
master_process off;
pid $work/nginx.pid;
error_log $work/error.log;
events {}
http {
  access_log off;
  client_body_temp_path $work/body;
  proxy_temp_path $work/proxy;
  fastcgi_temp_path $work/fastcgi;
  uwsgi_temp_path $work/uwsgi;
  scgi_temp_path $work/scgi;
  server {
    listen 127.0.0.1:$proxy_port;
    location / {
      proxy_pass http://$listening;
      proxy_set_header Host \$http_host;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
    }
  }
}
CONF
"$nginx" -c "$work/nginx.conf" -p "$work" 2>"$work/nginx.out" &
proxy=$!
for _ in $(seq 50); do
  curl -s -o /dev/null --max-time 1 "$public/" && break
  sleep 0.1
done

status() { curl -s -o "$work/body.out" -w '%{http_code}' --max-time 10 "$@"; }
fail() { echo "proxy_check: $*" >&2; cat "$work/log" "$work/error.log" >&2 2>/dev/null || true; exit 1; }
[ "$(status "$public/")" = 200 ] && grep -q '<form' "$work/body.out" || fail "no page through the proxy"
[ "$(status "$public/sheet.pdf?kind=whole&operation=add&seed=1")" = 200 ] &&
  head -c 5 "$work/body.out" | grep -q '%PDF-' || fail "no sheet through the proxy"
# The page's form posts with the public origin: refused only for want of a queue (403 with
# the same words as any origin), never for the Host the proxy passed on (421).
[ "$(status -H "Origin: $public" -d 'kind=whole&operation=add' "$public/print")" = 403 ] ||
  fail "the print form through the proxy"
[ "$(status -H 'Host: attacker.example' "$public/")" = 421 ] || fail "another name got through"
echo "proxy check passed: $public/ -> $listening"
