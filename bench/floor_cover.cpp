// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The upper floor of the start-up and memory benchmarks: a window that shows what the
// game's cover shows and nothing more, in plain Qt Widgets. Its size, texts, faces,
// colours, picture and button are the cover's, and on X it draws its own frame and
// caption bar as the cover does, so that what the game spends above it is what the game
// does before its first frame that the cover does not need.
#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

namespace {

QFont face(const char* family, int pixels)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

void colour(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

void caption(QWidget& window, const QString& text, QRect place, const QColor& textColour, int pixels)
{
    auto* label = new QLabel(text, &window);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(face("Liberation Serif", pixels));
    colour(*label, QPalette::WindowText, textColour);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QSize client(767, 495);
    // The frame the cover draws for itself on X: a raised edge and a caption bar, in the
    // bold face the button already brought in.
    const bool ownFrame = QGuiApplication::platformName() == QLatin1String("xcb");
    const int edge = ownFrame ? 3 : 0;
    const int bar = ownFrame ? 18 : 0;
    const QPoint origin(edge, edge + bar);

    QFrame window(nullptr, ownFrame ? Qt::FramelessWindowHint : Qt::WindowFlags());
    window.setWindowTitle(QStringLiteral("Què saps d'Orvalleda?"));
    window.setFixedSize(client.grownBy({edge, edge + bar, edge, edge}));
    window.setFont(face("Liberation Sans", 11));
    colour(window, QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    window.setAutoFillBackground(true);
    if (ownFrame) {
        window.setFrameStyle(QFrame::Panel | QFrame::Raised);
        window.setLineWidth(edge);
        auto* captionBar = new QLabel(window.windowTitle(), &window);
        captionBar->setGeometry(edge, edge, client.width(), bar);
        captionBar->setIndent(3);
        captionBar->setAutoFillBackground(true);
        colour(*captionBar, QPalette::Window, window.palette().color(QPalette::Highlight));
        colour(*captionBar, QPalette::WindowText, window.palette().color(QPalette::HighlightedText));
    }

    caption(window, QStringLiteral("GARBIVOLTA"), QRect(16, 8, 273, 41).translated(origin), Qt::yellow, 32);
    const QColor text = window.palette().color(QPalette::Text);
    caption(window, QStringLiteral("Un projecte de l'escola d'Orvalleda"), QRect(24, 56, 257, 17).translated(origin),
            text, 12);
    caption(window, QStringLiteral("Fet per l'alumnat de sisè de primària"), QRect(24, 80, 265, 17).translated(origin),
            text, 12);

    auto* picture = new QLabel(&window);
    picture->setPixmap(QPixmap(QStringLiteral(":/pictures/cover-church.bmp")));
    picture->setFrameShape(QFrame::Box);
    picture->setGeometry(QRect(248, 176, 84, 125).translated(origin));

    auto* button = new QPushButton(QStringLiteral("D'&acord"), &window);
    button->setGeometry(QRect(240, 344, 97, 33).translated(origin));
    button->setFocus();
    QObject::connect(button, &QPushButton::clicked, &window, &QWidget::close);

    window.show();
    return QApplication::exec();
}
