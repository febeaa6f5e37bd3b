#!/usr/bin/env bash
# Times a collection on the real program as a user makes it: the Release
# program under an X server, against a local nginx serving an item page and
# PAGES review pages of 20 comments (about 12 KB each) over kept-alive
# connections, from the key that chooses "开始" in the list's pop-up menu to
# the box that ends the run; beside curl fetching the same addresses in one
# process, the two alternating. Prints each run with the processor time of
# the program, the X server, nginx and curl in it, the medians, their ratio
# and the program's peak memory.
#
#   bash bench/run/real_program_run.sh [RUNS [PAGES]]      (default: 5 2000)
#
# VORMELIS_REAL_RUN_PROGRAM=PATH times another build of the program in its
# place, say an older one beside this one.
# With VORMELIS_REAL_RUN_PERF=FILE (outside /tmp, say build/bench/run.perf)
# each program run is recorded there by perf (some 40 MB), the last one kept;
# bench/run/split_run_profile.py FILE splits it by the steps of the run. The
# times are then slower.
#
# Needs root or sudo: the program asks the rating service by its name on
# port 80 and has no setting for it, so the measurement runs in mount,
# network and process namespaces of its own, where loopback is the only
# network, a hosts file bound over /etc/hosts there alone names 127.0.0.1 for
# the marketplace's hosts, and nginx listens on 127.0.0.1:80. What it writes
# goes to a private /tmp that goes away with it; the processes it starts are
# stopped on the way out, and ended with the namespace in any case.
set -euo pipefail
export LC_ALL=C
SELF=$(realpath "$0")
readonly SELF
cd "$(dirname "$SELF")/../.."
readonly RUNS=${1:-5} PAGES=${2:-2000}
readonly BUILD=$PWD/build/bench
PROGRAM=$(realpath "${VORMELIS_REAL_RUN_PROGRAM:-$BUILD/app/vormelis}")
readonly PROGRAM

if [ -z "${VORMELIS_REAL_RUN_INSIDE:-}" ]; then
  source scripts/common.sh
  install_packages
  install_packages "${REAL_RUN_PACKAGES[@]}"
  [ -z "${VORMELIS_REAL_RUN_PERF:-}" ] || install_packages linux-perf
  build "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVORMELIS_TESTS=OFF
  as_root env VORMELIS_REAL_RUN_INSIDE=1 VORMELIS_REAL_RUN_PROGRAM="$PROGRAM" \
    VORMELIS_REAL_RUN_PERF="${VORMELIS_REAL_RUN_PERF:-}" \
    unshare --mount --net --pid --fork --mount-proc -- bash "$SELF" "$@"
  exit
fi

# --- inside the namespaces ---------------------------------------------------
ip link set lo up
mount -t tmpfs tmpfs /tmp
WORK=$(mktemp -d)
readonly WORK
echo "127.0.0.1 localhost item.taobao.com rate.taobao.com" >"$WORK/hosts"
mount --bind "$WORK/hosts" /etc/hosts

nginx_pid='' xvfb_pid=''
stop() {
  for pid in $nginx_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  wait
}
trap stop EXIT
trap 'exit 130' INT TERM

"$BUILD/bench/run/write_run_pages" "$WORK/run" "$PAGES"
mapfile -t ADDRESSES <"$WORK/run/addresses"
readonly ROWS=$((PAGES * 20)) # write_run_pages writes 20 comments a page

# One process in the foreground, every path in $WORK/nginx; a review-list
# address is served the file of its page number. Each request is logged with
# its connection's serial number and status, so a run can be checked.
mkdir -p "$WORK/nginx"
cat >"$WORK/nginx/nginx.conf" <<EOF
daemon off;
master_process off;
pid $WORK/nginx/nginx.pid;
error_log $WORK/nginx/error.log warn;
events { worker_connections 64; }
http {
  log_format run '\$connection \$status \$request_uri';
  access_log $WORK/nginx/access.log run;
  client_body_temp_path $WORK/nginx/body;
  proxy_temp_path $WORK/nginx/proxy;
  fastcgi_temp_path $WORK/nginx/fastcgi;
  uwsgi_temp_path $WORK/nginx/uwsgi;
  scgi_temp_path $WORK/nginx/scgi;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:80;
    root $WORK/run/html;
    default_type text/html;
    location = /feedRateList.htm { try_files /reviews/\$arg_currentPageNum =404; }
  }
}
EOF
/usr/sbin/nginx -p "$WORK/nginx/" -e "$WORK/nginx/error.log" -c "$WORK/nginx/nginx.conf" &
nginx_pid=$!
Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$WORK/display" 2>"$WORK/xvfb.log" &
xvfb_pid=$!
ready() { [ -s "$WORK/display" ] && curl -sf -o /dev/null "${ADDRESSES[0]}"; }
for _ in $(seq 100); do
  if ready; then break; fi
  sleep 0.05
done
if ! ready; then
  echo "Xvfb or nginx did not start:" >&2
  cat "$WORK/xvfb.log" "$WORK/nginx/error.log" >&2
  exit 1
fi
DISPLAY=":$(cat "$WORK/display")"
export DISPLAY XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The curl configuration: every address of the run, bodies thrown away.
for address in "${ADDRESSES[@]}"; do
  printf 'url = "%s"\noutput = "/dev/null"\n' "$address"
done >"$WORK/curl.conf"
# The request targets a run must send, in order.
sed 's|^http://[^/]*||' "$WORK/run/addresses" >"$WORK/targets"

log_lines() { wc -l <"$WORK/nginx/access.log"; }

# check_requests FIRST_LINE WHO: fails unless the log from FIRST_LINE on holds
# exactly the run's requests in order, all answered 200, and the review pages
# all came over one connection.
check_requests() {
  local log="$WORK/requests"
  tail -n +"$(($1 + 1))" "$WORK/nginx/access.log" >"$log"
  awk '{ print $3 }' "$log" | cmp -s - "$WORK/targets" ||
    { echo "$2: the requests differ from the run's addresses" >&2; return 1; }
  awk '$2 != 200 { bad = 1 } END { exit bad }' "$log" ||
    { echo "$2: a request was not answered 200" >&2; return 1; }
  [ "$(tail -n +2 "$log" | awk '{ print $1 }' | sort -u | wc -l)" -eq 1 ] ||
    { echo "$2: the review pages came over more than one connection" >&2; return 1; }
}

# processor_seconds PID: the seconds the process has run on a processor.
processor_seconds() {
  cat /proc/"$1"/task/*/schedstat | awk '{ ns += $1 } END { printf "%.4f", ns / 1e9 }'
}
difference() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", b - a }'; }
sum() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a + b }'; }

program_times=() curl_times=() ratios=() peaks=()
row() { printf '%-4s %9s %8s %8s %7s %8s %8s | %8s %8s %8s | %7s\n' "$@"; }
echo "Load before: $(uptime)"
echo "Seconds, medians at the end; cpu: on a processor in the run, wait: ready for one,"
echo "faults: the program's page faults in the run, MiB: its peak memory."
row run program cpu wait faults Xvfb nginx curl cpu nginx MiB
for run in $(seq "$RUNS"); do
  first=$(log_lines)
  rm -rf "$WORK/program" && mkdir "$WORK/program"
  read -r seconds peak_kib cpu wait faults xvfb_cpu nginx_cpu <<<"$(/usr/bin/python3 \
    bench/run/drive_real_program.py "$PROGRAM" "${ADDRESSES[0]}" "$WORK/program" \
    "$xvfb_pid" "$nginx_pid")"
  check_requests "$first" program
  rows=$(wc -l <"$WORK/program/kestrova.txt")
  [ "$rows" -eq "$ROWS" ] || { echo "program: exported $rows rows, not $ROWS" >&2; exit 1; }

  first=$(log_lines) nginx_before=$(processor_seconds "$nginx_pid")
  TIMEFORMAT='%R %U %S'
  read -r curl_seconds curl_user curl_system < \
    <({ time curl -sS --fail -K "$WORK/curl.conf"; } 2>&1)
  nginx_curl=$(difference "$nginx_before" "$(processor_seconds "$nginx_pid")")
  check_requests "$first" curl

  program_times+=("$seconds") curl_times+=("$curl_seconds") peaks+=("$((peak_kib / 1024))")
  ratios+=("$(awk -v p="$seconds" -v c="$curl_seconds" 'BEGIN { printf "%.4f", p / c }')")
  row "$run" "$seconds" "$cpu" "$wait" "$faults" "$xvfb_cpu" "$nginx_cpu" "$curl_seconds" \
    "$(sum "$curl_user" "$curl_system")" "$nginx_curl" "$((peak_kib / 1024))"
done

median() {
  printf '%s\n' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
program_median=$(median "${program_times[@]}")
curl_median=$(median "${curl_times[@]}")
ratio=$(awk -v p="$program_median" -v c="$curl_median" 'BEGIN { printf "%.2f", p / c }')
echo "Medians of $RUNS, $PAGES pages ($ROWS rows): program $program_median s," \
  "curl $curl_median s, program / curl ${ratio}x;" \
  "program's peak memory $(printf '%s\n' "${peaks[@]}" | sort -n | tail -1) MiB"
# Each program run is compared with the curl run right after it, so a load
# that comes and goes weighs on both sides of a ratio alike.
printf "Median of the runs' own ratios, program / the curl run after it: %.2fx\n" \
  "$(median "${ratios[@]}")"
echo "Load after: $(uptime)"
