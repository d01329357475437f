#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Before a release: does the quick start's test command pass on a fresh Debian that has
# nothing but git? Builds a minimal system of the release (debootstrap minbase with git and
# ca-certificates, cached), clones this repository's HEAD into a fresh copy of it, runs
# scripts/test.sh there as a new user would and says whether it passed.
#
#   scripts/check-fresh-debian.sh             Debian 12 (bookworm), as root on the bare system
#   scripts/check-fresh-debian.sh --release trixie   Debian 13; forky: testing, best effort
#   scripts/check-fresh-debian.sh --user      as a user with sudo rights (sudo added)
#   scripts/check-fresh-debian.sh --refresh   bootstrap the cached system anew first
#
# Needs root (asks sudo for it), debootstrap (installed when missing), the Debian archive
# and several minutes. The cached system (bootstrapped anew when a week old), the
# downloaded packages, Qt for Windows and the last log live in
# $GARBIVOLTA_CHECK_CACHE, /var/cache/garbivolta-check unless set. The packages come from
# the Debian mirrors this machine's apt already uses; DEBIAN_MIRROR picks another one for
# the release and its updates. Only committed work is checked: the clone is of HEAD.
set -euo pipefail

# The quick start's test command, exactly as the README writes it.
readonly test_command=scripts/test.sh

release=bookworm
cache=${GARBIVOLTA_CHECK_CACHE:-/var/cache/garbivolta-check}
as_user=false
refresh=false
args=("$@")
while [ $# -gt 0 ]; do
    case $1 in
        --release)
            [ $# -ge 2 ] || { echo "check-fresh-debian: --release takes bookworm, trixie or forky" >&2; exit 2; }
            release=$2; shift ;;
        --release=*) release=${1#--release=} ;;
        --user) as_user=true ;;
        --refresh) refresh=true ;;
        -h | --help) sed -n '2,/^set /{/^set /d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;;
        *) echo "check-fresh-debian: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
    shift
done
case $release in
    bookworm | trixie | forky) ;;
    *) echo "check-fresh-debian: no release $release: bookworm, trixie or forky" >&2; exit 2 ;;
esac
set -- "${args[@]}"

if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "check-fresh-debian: needs root" >&2; exit 1; }
    exec sudo --preserve-env=GARBIVOLTA_CHECK_CACHE,DEBIAN_MIRROR -- bash "$0" "$@"
fi
# The check runs in mount and process namespaces of its own: should it be killed before
# its clean-up runs, its mounts vanish with it and nothing it started inside the system
# keeps running.
if [ -z "${GARBIVOLTA_CHECK_NAMESPACE:-}" ]; then
    GARBIVOLTA_CHECK_NAMESPACE=1 exec unshare --mount --propagation private --pid --fork \
        --kill-child -- bash "$0" "$@"
fi

repo=$(cd "$(dirname "$0")/.." && pwd)
# Root reading a maintainer's own clone: git would refuse it as someone else's.
repo_git() { git -c safe.directory='*' -C "$repo" "$@"; }
commit=$(repo_git rev-parse --short HEAD)
[ -z "$(repo_git status --porcelain)" ] ||
    echo "check-fresh-debian: uncommitted changes are not checked, only $commit"

include=git,ca-certificates
$as_user && include+=,sudo
base=$cache/$release-minbase-${include//,/-}.tar
log=$cache/last.log
mkdir -p "$cache/apt-archives/partial"

# One check at a time: they share the package cache.
exec 9>"$cache/lock"
flock -n 9 || { echo "check-fresh-debian: waiting for another check to finish"; flock 9; }
# What a killed check left behind; its mounts went with its namespace.
rm -rf --one-file-system "$cache"/run.*

work=$(mktemp -d "$cache/run.XXXXXX")
root=$work/root
cleanup() {
    local left
    # Deepest first, so that /dev/shm goes before /dev.
    findmnt -rn -o TARGET | grep -F "$work/" | sort -r | while read -r target; do
        umount "$target" 2>/dev/null || umount -l "$target"
    done
    left=$(findmnt -rn -o TARGET | grep -F "$work/" || true)
    if [ -n "$left" ]; then
        echo "check-fresh-debian: still mounted, so $work is left in place:" >&2
        echo "$left" >&2
    else
        rm -rf --one-file-system "$work"
    fi
}
trap cleanup EXIT
trap 'echo "check-fresh-debian: interrupted" >&2; exit 130' INT
trap 'echo "check-fresh-debian: interrupted" >&2; exit 143' TERM

# Debian's archive and its security archive as this machine's apt reaches them, whichever
# release it runs: the sites of its plain suite and of its security suite.
sites=$(apt-get indextargets --format '$(SITE) $(RELEASE)' 2>/dev/null | sort -u)
mirror=${DEBIAN_MIRROR:-$(awk '$1 ~ /debian/ && $2 !~ /-/ { print $1; exit }' <<<"$sites")}
security=$(awk '$2 ~ /-security$/ { print $1; exit }' <<<"$sites")
if [ -z "$mirror" ]; then
    echo "check-fresh-debian: this machine's apt reaches no Debian mirror (run apt-get update, or set DEBIAN_MIRROR)" >&2
    exit 1
fi

# A cached system a week old is bootstrapped anew: its package lists would be refreshed
# over it anyway, and a release's point updates replace much of it.
if [ -f "$base" ] && [ -n "$(find "$base" -mtime +7)" ]; then
    refresh=true
fi
if $refresh || [ ! -f "$base" ]; then
    if ! command -v debootstrap >/dev/null; then
        apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends debootstrap >/dev/null
    fi
    echo "check-fresh-debian: bootstrapping $release (minbase, $include) from $mirror"
    # An older debootstrap may not know testing by name; testing bootstraps as unstable does.
    script=/usr/share/debootstrap/scripts/$release
    [ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid
    debootstrap --variant=minbase --include="$include" "$release" "$work/base" "$mirror" "$script" \
        >"$work/debootstrap.log" 2>&1 || { tail -n 20 "$work/debootstrap.log" >&2; exit 1; }
    tar -C "$work/base" --numeric-owner -cf "$base.part" .
    mv "$base.part" "$base"
    rm -rf --one-file-system "$work/base"
fi

mkdir "$root"
tar -C "$root" --numeric-owner -xf "$base"
version=$(cat "$root/etc/debian_version")

# What an installed system has and a bare bootstrap lacks: the update and security
# suites (a stable release's), a resolver, its own name in /etc/hosts (sudo looks it up),
# and no services started from package scripts.
{
    echo "deb $mirror $release main"
    if [ "$release" != forky ]; then
        echo "deb $mirror $release-updates main"
        [ -z "$security" ] || echo "deb $security $release-security main"
    fi
} >"$root/etc/apt/sources.list"
# Testing's Release file may have passed its Valid-Until between two pushes of the archive.
[ "$release" != forky ] ||
    echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99garbivolta-check"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' \
    "$(cat "$root/etc/hostname")" >"$root/etc/hosts"
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"

mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
# The tests' X server keeps its shared memory here.
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
# Qt for Windows, which the test command's first run on a machine builds for minutes, kept
# from one check to the next as on a machine that ran it before: its key names the source
# and the compiler, so each release finds its own.
mkdir -p "$cache/windows-qt" "$root/var/cache/garbivolta-windows"
mount --bind "$cache/windows-qt" "$root/var/cache/garbivolta-windows"

# The clone comes from a bundle, standing in for the project's public address; with the
# branch in it the clone checks that branch out, as a clone of the project would.
branch=$(repo_git symbolic-ref -q --short HEAD || true)
repo_git bundle create -q "$root/tmp/garbivolta.bundle" HEAD ${branch:+"refs/heads/$branch"}
first_steps="cd && git clone -q /tmp/garbivolta.bundle garbivolta && cd garbivolta && $test_command"
if $as_user; then
    who="a user with sudo rights"
    chroot "$root" useradd --create-home --shell /bin/bash --groups sudo player
    # A user would type a password here; there is nobody at this terminal to type it.
    echo 'player ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/player"
    chmod 0440 "$root/etc/sudoers.d/player"
    run=(chroot "$root" /usr/bin/env -i TERM="${TERM:-dumb}" PATH=/usr/sbin:/usr/bin:/sbin:/bin
        runuser -l player -c "$first_steps")
else
    who="root"
    run=(chroot "$root" /usr/bin/env -i TERM="${TERM:-dumb}" HOME=/root
        /bin/bash -l -c "$first_steps")
fi

echo "check-fresh-debian: $commit on Debian $version as $who: git clone, then $test_command"
SECONDS=0
status=0
"${run[@]}" </dev/null 2>&1 | tee "$log" || status=$?
elapsed="$((SECONDS / 60)) min $((SECONDS % 60)) s"
if [ "$status" -eq 0 ]; then
    echo "check-fresh-debian: PASS: $test_command on a fresh Debian $version ($release minbase, $include) as $who, $elapsed"
else
    echo "check-fresh-debian: FAIL (status $status): $test_command on a fresh Debian $version ($release minbase, $include) as $who, $elapsed; log in $log"
fi
exit "$status"
