#!/usr/bin/env bash
# Installs what is missing, builds the program, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build window
cmake -S . -B build -DBUILD_TESTING=OFF
cmake --build build -j "$(nproc)"
exec build/bin/yuanfen
