#!/usr/bin/env bash
# A real print: starts a private CUPS scheduler (own config, own socket; the
# system's scheduler, if any, is left alone), adds a cups-pdf queue as the
# default printer, lets print_test print through it and read the PDF back, then
# removes the default and lets print_test see that there is none.
#
# Usage: bash test_print.sh SOURCE_DIR BINARY_DIR
# Exit 0: passed. Exit 1: failed. Exit 77: cannot run on this machine (not root,
# or the packages cannot be installed), which CTest shows as skipped.
set -euo pipefail

src=${1:?source dir}
bin=${2:?binary dir}
exe=$bin/tests/print_test

# The test functions of print_test run in each phase; each must report PASS.
print_tests=(PrintTextPagesPrintsHeaderLinesAndFooter MainWindowPrintsAFinishedRun)
nodefault_tests=(NoDefaultPrinterIsSeen MainWindowRefusesWithoutADefaultPrinter)

say() { echo "test_print: $*" >&2; }
# lpadmin warns on every call that PPD drivers are deprecated; keep the rest.
admin() {
    local out rc=0
    out=$(lpadmin "$@" 2>&1) || rc=$?
    out=$(grep -v 'deprecated' <<<"$out" || true)
    [ -z "$out" ] || echo "$out" >&2
    return $rc
}
fail() { say "FAILED: $*"; exit 1; }
cannot_run() { say "CANNOT RUN: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || cannot_run "needs root: the cups-pdf backend and a scheduler of our own run as root"
[ -x "$exe" ] || fail "no test program $exe (build first)"

need=(cups cups-client printer-driver-cups-pdf poppler-utils)
for p in "${need[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        say "installing the packages of tools/setup.sh (missing: $p)"
        bash "$src/tools/setup.sh" || cannot_run "could not install ${need[*]}"
        break
    fi
done
export PATH=$PATH:/usr/sbin
for tool in cupsd lpadmin lpstat lpinfo pdftotext; do
    command -v "$tool" >/dev/null || fail "$tool missing after installing ${need[*]}"
done

# Unix socket paths are short: keep the folder in /tmp.
tmp=$(mktemp -d /tmp/quillor-cups.XXXXXX) || fail "mktemp"
chmod 755 "$tmp"  # the filters run as lp and read the spool below it
queue=QuillorPDF$$
spare=QuillorSpare$$
pdfconf=/etc/cups/cups-pdf-$queue.conf  # cups-pdf reads it for device cups-pdf:/$queue
cupsd_pid=
ok=0

cleanup() {
    set +e
    if [ -n "$cupsd_pid" ]; then
        lpadmin -x "$queue" 2>/dev/null
        lpadmin -x "$spare" 2>/dev/null
        # Only while it is still ours: a number whose process has gone may be reused.
        if [ "$(cut -d' ' -f4 "/proc/$cupsd_pid/stat" 2>/dev/null)" = "$$" ]; then
            kill "$cupsd_pid" 2>/dev/null
            for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
            kill -0 "$cupsd_pid" 2>/dev/null && kill -9 "$cupsd_pid" 2>/dev/null
        fi
    fi
    rm -f "$pdfconf"
    if [ "$ok" -ne 1 ]; then
        for f in "$tmp"/log/error_log "$tmp"/log/cups-pdf-*_log "$tmp"/log/cupsd.out; do
            [ -s "$f" ] && { say "--- tail of $f"; tail -n 40 "$f" >&2; }
        done
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mkdir -p "$tmp"/etc/ppd "$tmp"/etc/ssl "$tmp"/spool/tmp "$tmp"/cache "$tmp"/state "$tmp"/log \
    "$tmp"/pdf "$tmp"/home "$tmp"/xdg
chmod 700 "$tmp"/xdg
cat >"$tmp/etc/cups-files.conf" <<EOF
ServerRoot $tmp/etc
RequestRoot $tmp/spool
TempDir $tmp/spool/tmp
CacheDir $tmp/cache
StateDir $tmp/state
ErrorLog $tmp/log/error_log
AccessLog $tmp/log/access_log
PageLog $tmp/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
EOF
cat >"$tmp/etc/cupsd.conf" <<EOF
Listen $tmp/cups.sock
Browsing No
LogLevel info
IdleExitTimeout 0
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
[ -e "$pdfconf" ] && fail "$pdfconf exists already"
cat >"$pdfconf" <<EOF
Out $tmp/pdf
Log $tmp/log
LogType 3
EOF

# Everything below talks to our scheduler only, and no user or environment
# default printer gets in the way.
export CUPS_SERVER=$tmp/cups.sock CUPS_SERVERROOT=$tmp/etc HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/xdg
unset LPDEST PRINTER

cupsd -t -c "$tmp/etc/cupsd.conf" -s "$tmp/etc/cups-files.conf" >"$tmp/log/cupsd.out" 2>&1 ||
    fail "cupsd rejects its configuration"
cupsd -f -c "$tmp/etc/cupsd.conf" -s "$tmp/etc/cups-files.conf" >>"$tmp/log/cupsd.out" 2>&1 &
cupsd_pid=$!
running=0
for _ in $(seq 100); do
    kill -0 "$cupsd_pid" 2>/dev/null || fail "cupsd exited at start"
    if lpstat -r 2>/dev/null | grep -q 'is running'; then running=1; break; fi
    sleep 0.1
done
[ "$running" -eq 1 ] || fail "cupsd does not answer on $CUPS_SERVER"
say "scheduler running (pid $cupsd_pid) on $CUPS_SERVER"

ppd=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt/ {print $1; exit}' || true)
[ -n "$ppd" ] || ppd=$(lpinfo -m 2>/dev/null | awk 'tolower($0) ~ /cups-pdf/ {print $1; exit}' || true)
[ -n "$ppd" ] || fail "no cups-pdf driver in 'lpinfo -m'"
# cups-pdf takes PostScript. Ghostscript's PDF-to-PostScript step turns the
# page's embedded TrueType fonts into Type 3 fonts without their Unicode
# mapping, so the PDF would read back as glyph noise; pdftocairo keeps it.
admin -p "$queue" -E -v "cups-pdf:/$queue" -m "$ppd" -o pdftops-renderer-default=pdftocairo ||
    fail "lpadmin -p $queue"
admin -p "$spare" -E -v "cups-pdf:/" -m "$ppd" || fail "lpadmin -p $spare"
admin -d "$queue" || fail "lpadmin -d $queue"
lpstat -d | grep -q "$queue" || fail "$queue is not the default: $(lpstat -d)"
say "queue $queue ($ppd) is the default, PDFs go to $tmp/pdf"

export QT_QPA_PLATFORM=offscreen QT_QPA_FONTDIR=/usr/share/fonts/truetype
run_phase() {  # mode, test functions...
    local mode=$1; shift
    local log=$tmp/$mode.log
    local rc=0
    QUILLOR_CUPS_TEST=$mode QUILLOR_CUPS_QUEUE=$queue QUILLOR_CUPS_SPARE=$spare \
        QUILLOR_PDF_DIR=$tmp/pdf timeout -k 5 150 "$exe" "$@" 2>&1 | tee "$log" >&2 || rc=$?
    [ "$rc" -eq 0 ] || fail "print_test ($mode) exited with $rc"
    for t in "$@"; do
        # "$t()", or "$t(row)" for each row of a table; a row that fails sets rc.
        grep -q "^PASS   : TestPrint::$t(" "$log" || fail "print_test ($mode): $t did not pass"
    done
}

run_phase print "${print_tests[@]}"

admin -x "$queue" || fail "lpadmin -x $queue"
lpstat -d | grep -q 'no system default' || fail "a default is still set: $(lpstat -d)"
run_phase nodefault "${nodefault_tests[@]}"

ok=1
say "passed"
