#!/usr/bin/env bash
# Installs what Brevant needs, builds it and runs it.
#   BREVANT_SKIP_INSTALL=1  skip the package installation (already done)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${BREVANT_SKIP_INSTALL:-0}" != 1 ]; then bash scripts/install-deps.sh; fi
cmake -S . -B build -G Ninja
cmake --build build
# A sample beacon: UK flag (MID 232), MMSI 232123456, beacon 1, float-free housing, Petrel brand 1.
./build/src/cli/brevant-cli --mid 232 --brand 1 --protocol 1 --number 123456 --epirb 0 --mounting 0 \
    --nps 0 --location-nps 0 --country-name "United Kingdom"
