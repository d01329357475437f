#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Opens the game, from nothing: installs what is missing (make and the compiler too),
# builds, and runs it. The quick start's run command.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --play
exec make run
