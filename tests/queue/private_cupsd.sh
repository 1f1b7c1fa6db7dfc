#!/usr/bin/env bash
# A private CUPS scheduler for the print-queue tests, kept entirely inside one folder.
#   private_cupsd.sh start DIR [OWNER]   starts cupsd listening on DIR/cups.sock and adds the queues:
#     capture  raw bytes land unchanged in DIR/out/capture.prn
#     paper    PDF documents land unchanged in DIR/out/paper.pdf; the default queue
#     closed   disabled and rejecting jobs
#   private_cupsd.sh stop DIR    stops that cupsd by its pid (DIR/cupsd.pid)
# With OWNER (a process id), cupsd is also stopped once that process has gone, so a test
# that crashes leaves no scheduler behind.
# Point CUPS_SERVER at DIR/cups.sock to use it. DIR is created when missing; the socket
# path must stay under the 107-byte limit of a Unix socket, so keep DIR short (/tmp).
set -euo pipefail

usage() {
  echo "usage: $0 start DIR [OWNER] | stop DIR" >&2
  exit 2
}
[ $# -eq 2 ] || [ $# -eq 3 ] || usage
action=$1
owner=${3:-}
mkdir -p "$2"
dir=$(cd "$2" && pwd)

# The administration tools live in sbin, which a user's PATH may lack.
tool() {
  command -v "$1" || echo "/usr/sbin/$1"
}

# Gone, or a zombie that nobody has reaped yet (a container may have no init to do it).
gone() {
  [ -e "/proc/$1" ] || { kill -0 "$1" 2>/dev/null || return 0; return 1; }
  [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)" = Z ]
}

stop() {
  [ -f "$dir/cupsd.pid" ] || return 0
  local pid
  pid=$(cat "$dir/cupsd.pid")
  rm -f "$dir/cupsd.pid"
  # cupsd takes a second or two to act on SIGTERM, and this scheduler's state is thrown
  # away with its folder, so it is killed outright.
  kill -KILL "$pid" 2>/dev/null || return 0
  for _ in $(seq 100); do
    gone "$pid" && return 0
    sleep 0.01
  done
}

start() {
  local cupsd
  cupsd=$(tool cupsd)
  [ -x "$cupsd" ] || {
    echo "cupsd not found (Debian package cups)" >&2
    exit 1
  }
  stop
  # Filters run as the unprivileged user (lp when we are root): they must reach the folder.
  chmod 755 "$dir"
  mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/out"
  chmod 755 "$dir/out"
  local user group
  if [ "$(id -u)" -eq 0 ]; then
    # cupsd refuses to run filters as root.
    user=lp group=lp
  else
    user=$(id -un) group=$(id -gn)
  fi
  cat >"$dir/cups-files.conf" <<CONF
FileDevice Yes
User $user
Group $group
SystemGroup $(id -gn)
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
LogFileGroup $(id -gn)
ServerKeychain $dir/ssl
CreateSelfSignedCerts no
Printcap $dir/etc/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
CONF
  cat >"$dir/cupsd.conf" <<CONF
LogLevel warn
Listen $dir/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
DefaultEncryption Never
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  rm -f "$dir/cups.sock"
  setsid "$cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  for _ in $(seq 100); do
    [ -S "$dir/cups.sock" ] && break
    if ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
      echo "cupsd did not start:" >&2
      cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
      rm -f "$dir/cupsd.pid"
      exit 1
    fi
    sleep 0.02
  done
  [ -S "$dir/cups.sock" ] || {
    echo "cupsd made no socket at $dir/cups.sock" >&2
    stop
    exit 1
  }
  # A file: device needs a PPD; the only filter passes each document through unchanged.
  passThrough "application/vnd.cups-raw" >"$dir/capture.ppd"
  passThrough "application/pdf" >"$dir/paper.ppd"
  # lpadmin warns that PPD files are deprecated; show its words only when it fails.
  admin -p capture -E -v "file://$dir/out/capture.prn" -P "$dir/capture.ppd"
  admin -p paper -E -v "file://$dir/out/paper.pdf" -P "$dir/paper.ppd"
  admin -d paper
  admin -p closed -E -v "file://$dir/out/closed.prn" -P "$dir/capture.ppd"
  "$(tool cupsreject)" -h "$dir/cups.sock" closed
  "$(tool cupsdisable)" -h "$dir/cups.sock" closed
  if [ -n "$owner" ]; then
    local pid
    pid=$(cat "$dir/cupsd.pid")
    (
      while kill -0 "$owner" 2>/dev/null && kill -0 "$pid" 2>/dev/null; do sleep 0.5; done
      [ "$(cat "$dir/cupsd.pid" 2>/dev/null)" = "$pid" ] && stop
    ) </dev/null >/dev/null 2>&1 &
  fi
}

admin() {
  if ! "$(tool lpadmin)" -h "$dir/cups.sock" "$@" 2>"$dir/log/lpadmin.out"; then
    cat "$dir/log/lpadmin.out" >&2
    stop
    exit 1
  fi
}

passThrough() {
  cat <<PPD
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PASS.PPD"
*Manufacturer: "Tabulon"
*Product: "(Pass-through)"
*ModelName: "Pass-through"
*ShortNickName: "Pass-through"
*NickName: "Pass-through"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*cupsFilter: "$1 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
PPD
}

case $action in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac
