#!/usr/bin/env bash
# Opens the game, from nothing: installs what is missing (make and the compiler too),
# builds, and runs it. The quick start's run command.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
exec make run
