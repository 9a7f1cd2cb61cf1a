#!/usr/bin/env bash
# Starts cupsd (the package does not start it here) and makes a default cups-pdf queue named PDF.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    lpstat -r >/dev/null 2>&1 && exit 0
    echo "start-cups: not root and no scheduler running" >&2; exit 1
fi
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    (/usr/sbin/cupsd -f >/dev/null 2>&1 &)
    for _ in $(seq 1 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
fi
if ! lpstat -p PDF >/dev/null 2>&1; then
    lpadmin -p PDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
fi
lpadmin -d PDF
