#!/usr/bin/env bash
# A private printing server for the printer tests and for trying the program by
# hand: its configuration, spool, logs and socket all live under one short
# directory, and its raw queue "lpt1" (the default destination) hands every job
# to a small backend that keeps the job's bytes as a file. Where the filters are
# installed, a second queue "pdf" on the generic PDF printer's driver renders
# what it gets into PDF for the same backend.
#
#   cups_private.sh start DIR    set up DIR, start the server in the background,
#                                add the queues; prints the client setting
#   cups_private.sh stop DIR     stop the server that start started
#   cups_private.sh init DIR     only write the configuration and the backend
#   cups_private.sh run DIR      run the server in the foreground (for a caller
#                                that owns the process and stops it with SIGTERM)
#   cups_private.sh wait DIR     wait until the server answers (10 s at most)
#   cups_private.sh queue DIR    add the raw queue lpt1 and make it the default
#   cups_private.sh pdfqueue DIR add the queue pdf on the generic PDF driver
#   cups_private.sh pdfdriver DIR  print where that driver is (fails without it)
#   cups_private.sh printer DIR ready|stopped|rejecting|reasons LIST
#   cups_private.sh passwordjobs DIR  make creating a job ask for a password
#                                (after init, before run)
#
# Clients, the program included, reach the server through
# CUPS_SERVER=DIR/run/cups.sock; job N arrives, on either queue, as
# DIR/jobs/N.prn, and the format the job was sent in (its document-format) as
# DIR/jobs/N.type. Keep DIR short (mktemp -d /tmp/cupsXXXXXX): a socket path
# holds at most 107 bytes.
set -euo pipefail

command=${1:?start, stop, init, run, wait, queue, pdfqueue, pdfdriver or printer}
dir=${2:?the server directory}
dir=$(mkdir -p "$dir" && cd "$dir" && pwd)
socket=$dir/run/cups.sock
export CUPS_SERVER=$socket
PATH=$PATH:/usr/sbin:/sbin

server_bin() { cups-config --serverbin 2>/dev/null || echo /usr/lib/cups; }

write_backend() {
  cat >"$dir/bin/backend/jobfile" <<'BACKEND'
#!/bin/sh
# Device URI jobfile:/DIR: job N (argument 1) is kept as DIR/N.prn, which
# appears only once it is complete. Without a file argument the job is on stdin.
if [ $# -eq 0 ]; then echo 'direct jobfile "Unknown" "Job kept as a file"'; exit 0; fi
target=${DEVICE_URI#jobfile:}
source=${6:--}
cat -- "$source" >"$target/$1.part" || exit 1
printf '%s\n' "$CONTENT_TYPE" >"$target/$1.type"
chmod 0644 "$target/$1.part" "$target/$1.type"
mv -f "$target/$1.part" "$target/$1.prn"
BACKEND
  # Mode 0700: the scheduler then runs the backend as the directory's owner.
  chmod 0700 "$dir/bin/backend/jobfile"
}

init() {
  mkdir -p "$dir"/{etc,spool/tmp,cache,state,log,run,jobs,bin/backend}
  local lib user group
  lib=$(server_bin)
  # The scheduler starts backends through its daemon helpers.
  ln -sfn "$lib/daemon" "$dir/bin/daemon"
  ln -sfn "$lib/notifier" "$dir/bin/notifier"
  if [ -d "$lib/filter" ]; then ln -sfn "$lib/filter" "$dir/bin/filter"; fi
  write_backend
  if [ "$(id -u)" -eq 0 ]; then
    user=lp group=lp
    # Filters run as lp and find themselves under DIR/bin: lp may pass
    # through DIR, but not list it or reach the socket.
    chmod 0711 "$dir"
    chmod 0700 "$dir/run"
  else
    user=$(id -un) group=$(id -gn)
  fi
  cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/bin
DataDir /usr/share/cups
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/run/printcap
SystemGroup $(id -gn) root
PeerCred on
User $user
Group $group
CONF
  # Only the owner of DIR can reach the socket, so every operation is allowed.
  cat >"$dir/etc/cupsd.conf" <<CONF
LogLevel info
Listen $socket
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
ErrorPolicy stop-printer
DirtyCleanInterval 0
<Location />
  Order allow,deny
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
}

run() {
  rm -f "$socket"
  exec "$(command -v cupsd)" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf"
}

wait_ready() {
  local i
  for i in $(seq 200); do
    # lpstat -r exits 0 whether or not the server runs: read what it says.
    if [ -S "$socket" ] && lpstat -r 2>/dev/null | grep -q "is running"; then return 0; fi
    sleep 0.05
  done
  echo "the private server did not answer; see $dir/log/error_log" >&2
  return 1
}

queue() {
  lpadmin -p lpt1 -v "jobfile:$dir/jobs" -m raw -E 2>/dev/null
  lpadmin -d lpt1
}

# The generic PDF printer's driver that the filters package ships, plain or
# compressed.
pdf_driver() {
  local found
  found=$(find /usr/share/ppd /usr/share/cups/model -name 'Generic-PDF_Printer-PDF.ppd*' 2>/dev/null | head -n 1 || true)
  if [ -z "$found" ] || [ ! -x "$(server_bin)/filter/texttopdf" ]; then
    echo "no generic PDF driver or no text filter (package cups-filters)" >&2
    return 1
  fi
  echo "$found"
}

pdf_queue() {
  local driver
  driver=$(pdf_driver)
  # Letter, so that a page holds a known number of lines.
  lpadmin -p pdf -v "jobfile:$dir/jobs" -P "$driver" -o PageSize=Letter -E 2>/dev/null
}

# A client that proves who it is through the socket (peer credentials) is let
# in; any other is asked for a user name and password (Basic) when it creates
# a job, as a server shared on a network may ask.
password_jobs() {
  sed -i 's|^<Policy default>$|<Policy default>\n  <Limit Create-Job Print-Job>\n    AuthType Basic\n    Require valid-user\n  </Limit>|' \
    "$dir/etc/cupsd.conf"
}

start() {
  init
  run >>"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/run/cupsd.pid"
  wait_ready
  queue
  if pdf_driver >/dev/null 2>&1; then pdf_queue; fi
  echo "export CUPS_SERVER=$socket"
}

stop() {
  [ -f "$dir/run/cupsd.pid" ] || return 0
  local pid state i
  pid=$(cat "$dir/run/cupsd.pid")
  kill -TERM "$pid" 2>/dev/null || true
  for i in $(seq 100); do
    # Gone, or a zombie waiting for whoever adopted it.
    state=$(ps -o stat= -p "$pid" 2>/dev/null || true)
    [ -z "$state" ] || [ "${state#Z}" != "$state" ] && break
    sleep 0.05
  done
  [ -z "$state" ] || [ "${state#Z}" != "$state" ] || kill -KILL "$pid" 2>/dev/null || true
  rm -f "$dir/run/cupsd.pid"
}

printer() {
  local how=${1:?ready, stopped, rejecting or reasons LIST}
  case $how in
    ready)
      lpadmin -p lpt1 -o printer-state-reasons=none
      cupsenable lpt1
      cupsaccept lpt1
      ;;
    stopped) cupsdisable lpt1 ;;
    rejecting) cupsreject lpt1 ;;
    reasons) lpadmin -p lpt1 -o "printer-state-reasons=${2:?a list of reasons}" ;;
    *)
      echo "unknown printer state $how" >&2
      exit 2
      ;;
  esac
}

case $command in
  start) start ;;
  stop) stop ;;
  init) init ;;
  run) run ;;
  wait) wait_ready ;;
  queue) queue ;;
  pdfqueue) pdf_queue ;;
  pdfdriver) pdf_driver ;;
  printer) printer "${@:3}" ;;
  passwordjobs) password_jobs ;;
  *)
    sed -n '2,27p' "$0"
    exit 2
    ;;
esac
