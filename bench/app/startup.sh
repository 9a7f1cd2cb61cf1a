#!/usr/bin/env bash
# Start-up cost of the four programs: the wall time from starting the process to the main form
# shown (the splash time set to 0, no welcome screen), and the resident memory with the main form
# open. Each program runs from a program folder of its own with the shipped files, its pen port
# on a pseudo-terminal. Prints the median, the lowest and the highest of RUNS starts per program.
#
#   bench/app/startup.sh [PROGRAM_FOLDER] [RUNS]     (defaults: build/program, 15)
#
# Under a virtual X display (Xvfb) when there is no display, so the figures include the X
# connection and the fonts, as on a desktop.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
source_folder="${1:-$here/build/program}"
runs="${2:-15}"
work="$(mktemp -d /tmp/brevant-startup-XXXXXX)"
cleanup() {
    [ -n "${socat_pid:-}" ] && kill "$socat_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

socat pty,raw,echo=0,link="$work/ttyA" pty,raw,echo=0,link="$work/ttyB" &
socat_pid=$!
for _ in $(seq 1 50); do [ -e "$work/ttyA" ] && break; sleep 0.1; done

display_note="the desktop's display"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    for n in $(seq 91 140); do [ -e "/tmp/.X11-unix/X$n" ] || break; done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export DISPLAY=":$n"
    display_note="Xvfb :$n, 24 bits"
fi
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export BREVANT_SPLASH_MS=0 BREVANT_TRACE_WINDOWS=1

# With a default printer the start-up selects it, as in use; without one an empty "Printer"
# keeps the start-up from stopping at the "no printers" message.
if lpstat -d 2>/dev/null | grep -q "system default destination:"; then
    printer_lines=""
    printer_note="the default printer selected ($(lpstat -d | sed 's/.*: //'))"
else
    printer_lines="[Options]"$'\n'"Printer="
    printer_note="no printer"
fi

median() { sort -n | awk '{ a[NR] = $1 } END { if (NR % 2) print a[(NR + 1) / 2]; else print int((a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }

echo "Brevant start-up: $runs starts per program; $display_note; $printer_note; $(nproc) CPUs"
printf '%-22s %28s %30s\n' "program" "to main form, ms (med/min/max)" "resident memory, MB (med/min/max)"
for edition in agents factory skarvik engineering; do
    program="brevant-$edition"
    folder="$work/$edition"
    mkdir -p "$folder"
    cp "$source_folder/$program" "$source_folder/Country Register.Dat" "$source_folder/Contacts.Dat" \
        "$source_folder/Brands.Dat" "$source_folder/Welcome.Notes.Brevant" "$source_folder/Welcome.Notes.Brevant.VR" \
        "$source_folder/User Manual.pdf" "$folder/"
    printf '[Ports]\nCom1=%s\nCom2=/nonexistent/2\nCom3=/nonexistent/3\nCom4=/nonexistent/4\n[Interface]\nShowWelcome=False\n%s\n' \
        "$work/ttyA" "$printer_lines" > "$folder/BREVANT.INI"
    : > "$work/times" && : > "$work/memory"
    for _ in $(seq 1 "$runs"); do
        log="$work/trace"
        : > "$log"
        start=$(date +%s%3N)
        "$folder/$program" 2>"$log" &
        pid=$!
        shown=""
        for _ in $(seq 1 600); do
            shown=$(sed -n 's/^brevant-trace shown MainForm at \([0-9]*\) ms.*/\1/p' "$log")
            [ -n "$shown" ] && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.01
        done
        if [ -z "$shown" ]; then
            echo "$program did not show its main form:" >&2
            cat "$log" >&2
            kill "$pid" 2>/dev/null || true
            exit 1
        fi
        sleep 0.5 # the main form painted and settled
        rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        echo $((shown - start)) >> "$work/times"
        echo "$rss" >> "$work/memory"
    done
    t_med=$(median < "$work/times"); t_min=$(sort -n "$work/times" | head -1); t_max=$(sort -n "$work/times" | tail -1)
    m_med=$(median < "$work/memory"); m_min=$(sort -n "$work/memory" | head -1); m_max=$(sort -n "$work/memory" | tail -1)
    printf '%-22s %28s %30s\n' "$program" "$t_med / $t_min / $t_max" \
        "$(awk -v a="$m_med" -v b="$m_min" -v c="$m_max" 'BEGIN { printf "%.1f / %.1f / %.1f", a/1024, b/1024, c/1024 }')"
done
echo "Targets: under 300 ms to the main form, under 60 MB resident."
