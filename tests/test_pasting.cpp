// Pasting and dropping into every text box of the game, with whatever the clipboard
// holds: nothing, an image, a file list, bytes that are not UTF-8, rich text, or ten
// megabytes of text. Nothing may crash, and only plain text may come in.
#include "forms/pasting.h"
#include "forms/textbox.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "support/testing.h"

#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

enum class Gesture { CtrlV, ShiftInsert, MiddleClick, Drop, MenuPaste };

using Content = std::function<QMimeData*()>; // nullptr: the clipboard is emptied

QMimeData* withText(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

QMimeData* withBytes(const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), bytes);
    return data;
}

QMimeData* withImage()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    auto* data = new QMimeData;
    data->setImageData(image);
    return data;
}

QMimeData* withFiles()
{
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QStringLiteral("/etc/hostname")), QUrl::fromLocalFile(QStringLiteral("/tmp"))});
    return data;
}

QMimeData* withRichText()
{
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<b>Sant</b> <img src=\"x.png\">Martí"));
    data->setText(QStringLiteral("Sant Martí"));
    return data;
}

// Ten megabytes of text, as copied from a long document.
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

QString textOf(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    return static_cast<QTextEdit*>(box)->toPlainText();
}

// Where mouse events for the box land: a multi-line box takes them on its viewport.
QWidget* surfaceOf(QWidget* box)
{
    if (auto* edit = qobject_cast<QTextEdit*>(box))
        return edit->viewport();
    return box;
}

// "Orvalleda" with "valle" selected and the keyboard focus in the box.
void prepare(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(QStringLiteral("Orvalleda"));
        line->setSelection(2, 5);
    } else {
        auto* edit = static_cast<QTextEdit*>(box);
        edit->setPlainText(QStringLiteral("Orvalleda"));
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(2);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
    box->setFocus();
}

// A point to the right of the text in the box's first line: a click or a drop there
// puts the cursor at the end.
QPoint pastThe(QWidget* box)
{
    QWidget* surface = surfaceOf(box);
    return QPoint(surface->width() - 4, std::min(surface->height() / 2, 8));
}

QAction* pasteActionOf(QMenu* menu)
{
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QLatin1String("&Paste")))
            return action;
    return nullptr;
}

void perform(Gesture gesture, QWidget* box, const Content& content)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto setClipboard = [&](QClipboard::Mode mode) {
        if (QMimeData* data = content())
            clipboard->setMimeData(data, mode);
        else
            clipboard->clear(mode);
    };
    QWidget* surface = surfaceOf(box);
    switch (gesture) {
    case Gesture::CtrlV:
        setClipboard(QClipboard::Clipboard);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Gesture::ShiftInsert:
        setClipboard(QClipboard::Clipboard);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Gesture::MiddleClick:
        setClipboard(QClipboard::Selection);
        QTest::mouseClick(surface, Qt::MiddleButton, {}, pastThe(box));
        break;
    case Gesture::Drop: {
        const std::unique_ptr<QMimeData> data(content());
        const QPoint at = pastThe(box);
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(surface, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(surface, &move);
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(surface, &drop);
        break;
    }
    case Gesture::MenuPaste: {
        // The menu opens while the clipboard holds text; the content arrives while it is open.
        clipboard->setText(QStringLiteral("abans"));
        QContextMenuEvent open(QContextMenuEvent::Mouse, pastThe(box), surface->mapToGlobal(pastThe(box)));
        QCoreApplication::sendEvent(surface, &open);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* paste = pasteActionOf(menu);
        QVERIFY(paste);
        QVERIFY(paste->isEnabled());
        setClipboard(QClipboard::Clipboard);
        paste->trigger();
        menu->close();
        break;
    }
    }
    testing::settle();
}

} // namespace

Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Content)

class TestPasting : public testing::WindowTestCase {
    Q_OBJECT

    // The box of the game by its role, on screen.
    QWidget* boxNamed(const QString& name)
    {
        const auto shown = [](auto* box) -> QWidget* {
            box->Visible(true);
            return box;
        };
        if (name == QLatin1String("banner")) {
            auto& victory = forms::instance<frmMoviment>();
            victory.Show();
            return shown(victory.Text1);
        }
        auto& quiz = forms::instance<frmPreguntesRespostes>();
        quiz.Show();
        if (name == QLatin1String("question box"))
            return shown(quiz.txtPregunta);
        if (name == QLatin1String("answer box"))
            return shown(quiz.txtResposta);
        return shown(quiz.txtAvaluacióResposta);
    }

private slots:
    void everyGestureWithEveryContent_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<Content>("content");
        QTest::addColumn<QString>("pasted"); // the text that comes in; empty: nothing happens

        const std::pair<const char*, Gesture> gestures[] = {
            {"Ctrl+V", Gesture::CtrlV},       {"Shift+Insert", Gesture::ShiftInsert},
            {"middle-click", Gesture::MiddleClick}, {"drop", Gesture::Drop},
            {"menu Paste", Gesture::MenuPaste},
        };
        const std::tuple<const char*, Content, QString> contents[] = {
            {"empty", [] { return nullptr; }, QString()},
            {"empty text", [] { return withText(QString()); }, QString()},
            {"image only", withImage, QString()},
            {"file list", withFiles, QString()},
            {"bytes not UTF-8", [] { return withBytes(QByteArray("Mart\xed\xff", 6)); }, QString()},
            // What Qt's X11 clipboard makes of bad bytes offered as UTF8_STRING.
            {"bytes decoded to U+FFFD", [] { return withText(QStringLiteral("Mart\uFFFD\uFFFD")); }, QString()},
            {"plain text", [] { return withText(QStringLiteral("Sant Martí")); }, QStringLiteral("Sant Martí")},
            {"rich text", withRichText, QStringLiteral("Sant Martí")},
            {"10 MB of text", [] { return withText(tenMegabytes()); }, tenMegabytes()},
        };
        for (const char* box : {"question box", "answer box", "verdict box", "banner"})
            for (const auto& [gestureName, gesture] : gestures)
                for (const auto& [contentName, content, pasted] : contents)
                    QTest::addRow("%s, %s, %s", box, gestureName, contentName)
                        << QString::fromLatin1(box) << gesture << content << pasted;
    }
    void everyGestureWithEveryContent()
    {
        QFETCH(QString, box);
        QFETCH(Gesture, gesture);
        QFETCH(Content, content);
        QFETCH(QString, pasted);
        QWidget* target = boxNamed(box);
        prepare(target);
        perform(gesture, target, content);
        if (QTest::currentTestFailed())
            return;

        const bool fromSelection = gesture == Gesture::MiddleClick;
        const bool atTheEnd = fromSelection || gesture == Gesture::Drop;
        const QString before = atTheEnd ? QStringLiteral("Orvalleda") : QStringLiteral("Or");
        const QString after = atTheEnd ? QString() : QStringLiteral("da");
        const QString text = textOf(target);
        if (pasted.isEmpty() || (fromSelection && !QGuiApplication::clipboard()->supportsSelection())) {
            QCOMPARE(text, QStringLiteral("Orvalleda"));
            return;
        }
        // What was there stays; what comes in is the start of the pasted text, as much
        // as the box takes, and no character is split.
        QVERIFY2(text.startsWith(before) && text.endsWith(after), qPrintable(text.left(40)));
        const QString in = text.mid(before.size(), text.size() - before.size() - after.size());
        QVERIFY(pasted.startsWith(in));
        QVERIFY(in.size() == pasted.size() || text.size() == forms::pasting::maxLength);
        QVERIFY(text.isValidUtf16());
    }

    // A cut that would fall inside a character moves before it.
    void aLongPasteIsCutBetweenCharacters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("single line") << QStringLiteral("answer box");
        QTest::newRow("multi-line") << QStringLiteral("verdict box");
    }
    void aLongPasteIsCutBetweenCharacters()
    {
        QFETCH(QString, box);
        QWidget* target = boxNamed(box);
        prepare(target); // "Orvalleda", 9 characters, "valle" selected: 16380 to fill
        QString accents;
        while (accents.size() < forms::pasting::maxLength)
            accents += QStringLiteral("\U0001F600e\u0301"); // a face, then an e and its accent
        perform(Gesture::CtrlV, target, [&] { return withText(accents); });
        const QString text = textOf(target);
        const QString in = text.mid(2, text.size() - 4);
        QVERIFY(accents.startsWith(in));
        QCOMPARE(in.size() % 4, 0); // whole faces and whole accented letters only
        QCOMPARE(in.size(), 16380);
    }

    // An input method that commits nothing changes nothing; one that commits text
    // types it over the selection.
    void inputMethodCommits_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("expected");
        for (const char* box : {"answer box", "verdict box"}) {
            QTest::addRow("%s, empty commit", box) << QString::fromLatin1(box) << QString() << QStringLiteral("Orvalleda");
            QTest::addRow("%s, a letter", box) << QString::fromLatin1(box) << QStringLiteral("ç") << QStringLiteral("Orçda");
        }
    }
    void inputMethodCommits()
    {
        QFETCH(QString, box);
        QFETCH(QString, commit);
        QFETCH(QString, expected);
        QWidget* target = boxNamed(box);
        prepare(target);
        QInputMethodEvent event;
        event.setCommitString(commit);
        QCoreApplication::sendEvent(target, &event);
        QCOMPARE(textOf(target), expected);
    }
};

GARBIVOLTA_TEST_MAIN(TestPasting)
#include "test_pasting.moc"
