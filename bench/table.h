// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include <vector>

namespace bench {

// One line of the printed table: what was measured, the figure, and what it should be.
struct Row {
    QString what;
    QString measured;
    QString aim;
};

// One line of the table of the program against its floors: the same measure of the
// game, of a bare window with one label and of a window like the cover. Negative
// figures were not measured.
struct FloorRow {
    QString what;
    double game = -1;
    double bare = -1;
    double cover = -1;
    QString unit;
    QString aim;
};

double median(std::vector<double> values);

} // namespace bench
