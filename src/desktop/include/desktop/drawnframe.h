// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

namespace desktop {

// The frame the window draws for itself, in pixels: a raised edge all round and a
// caption bar above the client area, as the desktop draws a fixed single frame.
constexpr int frameEdge = 3;
constexpr int captionHeight = 18;

// The title bar of a window that draws its own frame: the caption in the desktop's
// title colours, and dragging it moves the window.
class CaptionBar : public QWidget {
public:
    explicit CaptionBar(QWidget& window);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Where the window moves itself, it goes by the pointer's way since the press from
    // where it stood then (its position as Qt knows it lags behind a fast drag), and
    // never so far that none of the caption can be grabbed.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A fixed window has nothing to maximise, and the window's own events are for its client area.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

public:
    // The nearest place to `to` for the window at which enough of this bar stays on its
    // screen to be grabbed again.
    QPoint inReach(QPoint to) const;

private:
    struct Grab {
        QPoint pointer;
        QPoint window;
    };
    std::optional<Grab> grab_;
};

// Paints the raised edge of a window that draws its own frame, around its contents.
void paintFrameEdge(QWidget& window);

} // namespace desktop
