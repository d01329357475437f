// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/pasting.h"

#include "support/testing.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTextEdit>
#include <QUrl>

#include <memory>

namespace testing {

namespace {

const QString& tenMegabytes()
{
    static const QString text = [] {
        QString t;
        const QString line = QStringLiteral("La plaça de l'Església d'Orvalleda, 1924.\n");
        while (t.size() < 10 * 1024 * 1024)
            t += line;
        return t;
    }();
    return text;
}

// Where mouse and drag events for the box land: a multi-line box takes them on its viewport.
QWidget* surfaceOf(QWidget* box)
{
    if (auto* edit = qobject_cast<QTextEdit*>(box))
        return edit->viewport();
    return box;
}

// A point right of the text on the box's first line: the cursor goes to the end there.
QPoint pastTheText(QWidget* box)
{
    QWidget* surface = surfaceOf(box);
    return QPoint(surface->width() - 4, std::min(surface->height() / 2, 8));
}

void setOn(QClipboard::Mode mode, Content content)
{
    if (mode == QClipboard::Selection && !QGuiApplication::clipboard()->supportsSelection())
        return;
    if (QMimeData* data = dataFor(content))
        QGuiApplication::clipboard()->setMimeData(data, mode);
    else
        QGuiApplication::clipboard()->clear(mode);
}

void pasteFromMenu(QWidget* box, Content content)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("abans"));
    const auto [menu, paste] = openContextMenu(box);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(paste->isEnabled());
    setOn(QClipboard::Clipboard, content);
    paste->trigger();
    menu->close();
}

void drop(QWidget* box, Content content)
{
    const std::unique_ptr<QMimeData> data(dataFor(content));
    QWidget* surface = surfaceOf(box);
    const QPoint at = pastTheText(box);
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(surface, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(surface, &move);
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(surface, &drop);
}

} // namespace

const char* nameOf(Content content)
{
    switch (content) {
    case Content::Nothing: return "empty";
    case Content::EmptyText: return "empty text";
    case Content::Image: return "image only";
    case Content::Files: return "file list";
    case Content::NotUtf8: return "bytes not UTF-8";
    case Content::ReplacementMarks: return "bytes decoded to U+FFFD";
    case Content::PlainText: return "plain text";
    case Content::RichText: return "rich text";
    case Content::TenMegabytes: return "10 MB of text";
    case Content::WideCharacter: return "U+1F600";
    }
    return "?";
}

const char* nameOf(Gesture gesture)
{
    switch (gesture) {
    case Gesture::CtrlV: return "Ctrl+V";
    case Gesture::ShiftInsert: return "Shift+Insert";
    case Gesture::MiddleClick: return "middle-click";
    case Gesture::Drop: return "drop";
    case Gesture::MenuPaste: return "menu Paste";
    }
    return "?";
}

QMimeData* dataFor(Content content)
{
    if (content == Content::Nothing)
        return nullptr;
    auto* data = new QMimeData;
    switch (content) {
    case Content::Nothing: break;
    case Content::EmptyText: data->setText(QString()); break;
    case Content::Image: {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        data->setImageData(image);
        break;
    }
    case Content::Files:
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/etc/hostname")),
                       QUrl::fromLocalFile(QStringLiteral("/tmp"))});
        break;
    case Content::NotUtf8: data->setData(QStringLiteral("text/plain"), QByteArray("Mart\xed\xff", 6)); break;
    case Content::ReplacementMarks: data->setText(QStringLiteral("Mart\uFFFD\uFFFD")); break;
    case Content::PlainText: data->setText(QStringLiteral("Sant Martí")); break;
    case Content::RichText:
        data->setHtml(QStringLiteral("<b>Sant</b> <img src=\"x.png\">Martí"));
        data->setText(QStringLiteral("Sant Martí"));
        break;
    case Content::TenMegabytes: data->setText(tenMegabytes()); break;
    case Content::WideCharacter: data->setText(QStringLiteral("\U0001F600")); break;
    }
    return data;
}

QString textIn(Content content)
{
    switch (content) {
    case Content::PlainText:
    case Content::RichText: return QStringLiteral("Sant Martí");
    case Content::TenMegabytes: return tenMegabytes();
    case Content::WideCharacter: return QStringLiteral("\U0001F600");
    default: return QString();
    }
}

QString textOf(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    return qobject_cast<QTextEdit*>(box)->toPlainText();
}

std::pair<int, int> selectionOf(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->hasSelectedText() ? std::pair(line->selectionStart(), line->selectionLength())
                                       : std::pair(line->cursorPosition(), 0);
    const QTextCursor cursor = qobject_cast<QTextEdit*>(box)->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

std::pair<QMenu*, QAction*> openContextMenu(QWidget* box)
{
    QWidget* surface = surfaceOf(box);
    const QPoint at = pastTheText(box);
    QContextMenuEvent open(QContextMenuEvent::Mouse, at, surface->mapToGlobal(at));
    QCoreApplication::sendEvent(surface, &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* paste = nullptr;
    if (menu)
        for (QAction* action : menu->actions())
            if (action->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Enganxa"))) // in Qt's Catalan
                paste = action;
    [&] { QVERIFY2(menu && paste, "no context menu with Paste"); }(); // QVERIFY returns, so in a lambda
    return {menu, paste};
}

void perform(Gesture gesture, QWidget* box, Content content)
{
    switch (gesture) {
    case Gesture::CtrlV:
        setOn(QClipboard::Clipboard, content);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Gesture::ShiftInsert:
        setOn(QClipboard::Clipboard, content);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Gesture::MiddleClick:
        setOn(QClipboard::Selection, content);
        QTest::mouseClick(surfaceOf(box), Qt::MiddleButton, {}, pastTheText(box));
        break;
    case Gesture::Drop: drop(box, content); break;
    case Gesture::MenuPaste: pasteFromMenu(box, content); break;
    }
    settle();
}

} // namespace testing
