// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/control.h"

#include <QString>
#include <QWidget>

namespace forms {

enum class Border { None, FixedSingle };
enum class DragMode { Manual, Automatic };

// A box that holds other controls and may show a picture. With a border, its
// children are placed inside the border's one-pixel line.
class PictureBox : public QWidget, public Control {
    Q_OBJECT
public:
    PictureBox(QWidget* container, const Frame& frame);

    void BorderStyle(Border border);
    void BackColor(Colour colour);
    void ForeColor(Colour colour);
    // Shows the picture at the box's inner top left; with autoSize the box fits it.
    void Picture(const QString& path, bool autoSize);
    // Automatic: pressing and moving drags an outline of the box anywhere on the
    // screen; nothing else happens, and no Click or DblClick comes.
    void Drag(DragMode mode);
    // Repaints the box and its children now.
    void Refresh();

signals:
    // A double-click is one Click, for its first press and release, then one DblClick.
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void placeChildren();

    Border border_ = Border::None;
    DragMode dragMode_ = DragMode::Manual;
    QString picture_;
    bool pressed_ = false;
    bool secondPress_ = false; // the press that made a double-click: its release clicks nothing
    QPoint grab_;
    QWidget* outline_ = nullptr;
};

} // namespace forms
