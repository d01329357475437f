// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The lower floor of the start-up and memory benchmarks: the least a Qt Widgets program
// with any text on the screen costs, one window of the cover's size with one label.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("GARBIVOLTA"));
    window.resize(767, 495);
    QLabel label(QStringLiteral("GARBIVOLTA"), &window);
    label.move(16, 8);
    window.show();
    return QApplication::exec();
}
