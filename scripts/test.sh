#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs every test, from nothing: installs what is missing (make and the compiler too),
# builds, and runs the suite headless. The quick start's test command.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
exec make test
