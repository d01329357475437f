#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a window (src/windows: game, quiz, screens) reaches Qt Widgets or Qt GUI past
# the forms run time: by including a header of either, by naming a class of either
# (QGuiApplication::platformName() names one), or by calling a member that Qt's widget
# classes declare (the windows derive from them, so the compiler lets such a call
# through). Qt Core (strings, containers) is theirs to use.
#
#   check-forms-boundary.sh QT_INCLUDE_DIR SOURCE_DIR
set -euo pipefail
qt=$1
src=$2
lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT

# Every public header of Qt Widgets and Qt GUI, by the names code includes it by (QWidget,
# qwidget.h, QtGui/QPainter).
for module in QtWidgets QtGui; do
    ls "$qt/$module" | grep -E '^Q[A-Za-z0-9]+$|^q[a-z0-9_]+\.h$' | sed "p; s:^:$module/:"
done >"$lists/headers"
# The classes, and the application's one object by Qt GUI's name for it.
{ grep -E '^Q[A-Z][A-Za-z0-9]+$' "$lists/headers"; echo qGuiApp; } >"$lists/classes"

# Member functions of the classes the forms controls derive from, and of QObject, as
# the lowerCamel names their headers declare. The windows wire their handlers to the
# controls' events with QObject::connect; that is the one member they may call.
for h in QtWidgets/qwidget.h QtWidgets/qabstractbutton.h QtWidgets/qpushbutton.h QtWidgets/qlineedit.h \
         QtWidgets/qtextedit.h QtWidgets/qlabel.h QtWidgets/qframe.h QtWidgets/qabstractscrollarea.h \
         QtCore/qobject.h; do
    sed -n 's/^ *\(Q_INVOKABLE \|virtual \|inline \|static \)*[A-Za-z_:<>*& ,]* \**&*\([a-z][A-Za-z0-9_]*\)(.*/\2/p' "$qt/$h"
done | grep -vxE 'connect|static_assert|sizeof|decltype|noexcept|alignof' | sort -u >"$lists/members"

status=0
while read -r file; do
    # Comments and string literals say nothing to the compiler.
    sed -e 's://.*$::' -e 's/"\([^"\\]\|\\.\)*"/""/g' "$file" >"$lists/code"
    { grep -oE '^ *# *include *<[^>]*>' "$lists/code" || true; } | sed 's/.*<\(.*\)>/\1/' |
        { grep -Fxf "$lists/headers" || true; } >"$lists/found"
    while read -r name; do
        echo "$file: includes <$name>, a Qt Widgets or Qt GUI header; go through src/forms" >&2
        status=1
    done <"$lists/found"
    # The include path keeps forms' own files from the windows; a path from the file's
    # own folder would go round it.
    { grep -oE '^ *# *include *"[^"]*"' "$file" || true; } | sed 's/.*"\(.*\)"/\1/' |
        { grep -E '^(\.\.|/)' || true; } >"$lists/found"
    while read -r name; do
        echo "$file: includes \"$name\" by its path; windows include forms by its public headers' names" >&2
        status=1
    done <"$lists/found"
    { grep -v '^ *#' "$lists/code" | grep -oE '\b(Q[A-Z][A-Za-z0-9]*|qGuiApp)\b' || true; } | sort -u |
        { grep -Fxf "$lists/classes" || true; } >"$lists/found"
    while read -r name; do
        echo "$file: names $name, of Qt Widgets or Qt GUI; go through src/forms" >&2
        status=1
    done <"$lists/found"
    { grep -oE '(->|\.|^|[^A-Za-z0-9_:>.])[a-z][A-Za-z0-9_]*\(' "$lists/code" || true; } |
        sed -E 's/^(->|\.|[^A-Za-z0-9_])?//; s/\($//' | sort -u | { grep -Fxf "$lists/members" || true; } >"$lists/found"
    while read -r name; do
        echo "$file: calls $name(), a member of Qt's widget classes; give src/forms a control member for it" >&2
        status=1
    done <"$lists/found"
done < <(find "$src/windows" \( -name '*.cpp' -o -name '*.h' \) | sort)
[ $status -eq 0 ] && echo "check-forms-boundary: the windows reach Qt Widgets and Qt GUI only through src/forms"
exit $status
