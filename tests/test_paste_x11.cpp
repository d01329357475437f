// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// On a real X server with a window manager, a game reaches the quiz and the player
// pastes into the verdict box with the three gestures of the desktop (Ctrl+V,
// Shift+Insert, the middle button) while another program holds nothing, an image, then
// ten megabytes of text. Every input is a real X event sent by xdotool; the clipboard
// and the selection are owned by xclip. The game must go on and the quiz keep judging.
#include "desktop/pasting.h"
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmportada.h"
#include "support/game.h"
#include "support/xdotool.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using Quiz = frmPreguntesRespostes;

namespace {

const QString verdictFor1924 = testing::verdictPrefix + QStringLiteral("1924");

using testing::xdotool;

bool clickAt(QWidget* widget, QPoint at, int button)
{
    return testing::clickAt(widget->mapToGlobal(at), 1, button);
}

// Keeps the event loop turning until the condition holds, or five seconds have gone.
bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 5000);
}

// What another program offers on the clipboard and on the selection, as xclip serves it.
class Offer {
public:
    Offer(const QString& file, const QString& type)
    {
        for (const char* selection : {"clipboard", "primary"}) {
            auto owner = std::make_unique<QProcess>();
            owner->start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                                   QString::fromLatin1(selection), QStringLiteral("-t"), type,
                                                   QStringLiteral("-i"), file});
            owners_.push_back(std::move(owner));
        }
    }
    ~Offer()
    {
        for (auto& owner : owners_) {
            owner->kill();
            owner->waitForFinished();
        }
    }
    bool started() const
    {
        for (const auto& owner : owners_)
            if (!owner->waitForStarted())
                return false;
        return true;
    }

private:
    std::vector<std::unique_ptr<QProcess>> owners_;
};

bool offers(QClipboard::Mode mode, const QString& format)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    return format.isEmpty() ? !data || data->formats().isEmpty() : data && data->hasFormat(format);
}

} // namespace

class TestPasteX11 : public testing::WindowTestCase {
    Q_OBJECT

    QTemporaryDir files_;

    // The three gestures on the verdict box, which must leave it as `expected` says.
    void pasteThreeWays(Quiz& quiz, const std::function<void(const QString&)>& expected)
    {
        auto* verdict = quiz.txtAvaluacióResposta;
        const QString before = verdict->Text();
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")}));
        QTest::qWait(200);
        expected(before);
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("shift+Insert")}));
        QTest::qWait(200);
        expected(before);
        QWidget* surface = verdict->viewport();
        QVERIFY(clickAt(surface, QPoint(surface->width() - 3, surface->height() - 3), 2)); // past the text
        QTest::qWait(200);
        expected(before);
        QVERIFY(quiz.isVisible());
        QCOMPARE(QApplication::focusWidget(), verdict);
    }

    // Back in the answer box, Enter still judges: the verdict is written anew.
    void judgeAgain(Quiz& quiz)
    {
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("shift+Tab")}));
        QVERIFY(waitFor([&] { return QApplication::focusWidget() == quiz.txtResposta; }));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QVERIFY(waitFor([&] { return quiz.txtAvaluacióResposta->Text() == verdictFor1924; }));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
        QVERIFY(waitFor([&] { return QApplication::focusWidget() == quiz.txtAvaluacióResposta; }));
    }

    void playTheQuiz(Quiz& quiz)
    {
        QVERIFY(waitFor([&] { return quiz.isActiveWindow(); }));
        services.draws.push_back(0.05f); // slot 1: "1924"
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
        QVERIFY(waitFor([&] { return QApplication::focusWidget() == quiz.txtResposta; }));
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("no")}));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QVERIFY(waitFor([&] { return quiz.txtAvaluacióResposta->Text() == verdictFor1924; }));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Tab")})); // to the verdict box, as a player would
        QVERIFY(waitFor([&] { return QApplication::focusWidget() == quiz.txtAvaluacióResposta; }));

        // Nothing owns the clipboard or the selection on a fresh server.
        QVERIFY(offers(QClipboard::Clipboard, QString()));
        QVERIFY(offers(QClipboard::Selection, QString()));
        pasteThreeWays(quiz, [&](const QString& before) { QCOMPARE(quiz.txtAvaluacióResposta->Text(), before); });
        judgeAgain(quiz);
        if (QTest::currentTestFailed())
            return;

        const QString image = files_.filePath(QStringLiteral("red.png"));
        QImage red(32, 32, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(image));
        {
            const Offer offer(image, QStringLiteral("image/png"));
            QVERIFY(offer.started());
            QVERIFY(waitFor([] { return offers(QClipboard::Clipboard, QStringLiteral("image/png")) &&
                                        offers(QClipboard::Selection, QStringLiteral("image/png")); }));
            pasteThreeWays(quiz, [&](const QString& before) { QCOMPARE(quiz.txtAvaluacióResposta->Text(), before); });
        }
        judgeAgain(quiz);
        if (QTest::currentTestFailed())
            return;

        const QString big = files_.filePath(QStringLiteral("big.txt"));
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray line = QStringLiteral("La plaça de l'Església d'Orvalleda, 1924.\n").toUtf8();
            while (file.size() < 10 * 1024 * 1024)
                file.write(line);
        }
        {
            const Offer offer(big, QStringLiteral("UTF8_STRING"));
            QVERIFY(offer.started());
            QVERIFY(waitFor([] { return offers(QClipboard::Clipboard, QStringLiteral("text/plain")) &&
                                        offers(QClipboard::Selection, QStringLiteral("text/plain")); }));
            pasteThreeWays(quiz, [&](const QString& before) {
                const QString now = quiz.txtAvaluacióResposta->Text();
                QVERIFY(now.contains(before)); // nothing that was there is lost
                QVERIFY(now.contains(QStringLiteral("La plaça de l'Església")));
                QCOMPARE(now.size(), desktop::pasting::maxLength);
            });
        }
        judgeAgain(quiz);
        if (QTest::currentTestFailed())
            return;

        // And a right answer still closes the dialog.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("shift+Tab")}));
        QVERIFY(waitFor([&] { return QApplication::focusWidget() == quiz.txtResposta; }));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}));
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("1924")}));
        const QPointer<Quiz> open(&quiz); // an unloaded window is deleted soon after
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QVERIFY(waitFor([&] { return !open || open->isUnloaded(); }));
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server: run through run-under-xvfb.sh");
        QVERIFY(files_.isValid());
    }

    void pastingIntoTheVerdictBoxLeavesTheGameGoing()
    {
        // The cover, by its access key.
        QTimer::singleShot(0, [] {
            QVERIFY(waitFor([] {
                auto* cover = testing::loadedWindow<frmportada>();
                return cover && cover->isActiveWindow();
            }));
            QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("alt+a")}));
            QVERIFY(waitFor([] { return !testing::loadedWindow<frmportada>(); }));
        });
        frmJoc& joc = forms::instance<frmJoc>();
        joc.Show();
        QVERIFY(waitFor([&] { return joc.isActiveWindow(); }));

        // Six pips from the start: the token lands on the first question square.
        for (int i = 0; i < 10; ++i)
            services.draws.push_back(testing::drawForFace(5));
        QVERIFY(clickAt(joc.cmdLlençarDau, joc.cmdLlençarDau->rect().center(), 1));
        QVERIFY(waitFor([&] { return joc.trmDau->Enabled(); }));
        bool played = false;
        QTimer::singleShot(0, [&] {
            const QPointer<Quiz> quiz = testing::loadedWindow<Quiz>();
            QVERIFY(quiz);
            playTheQuiz(*quiz);
            played = !QTest::currentTestFailed();
            if (quiz && !quiz->isUnloaded())
                quiz->Unload(); // a failed step leaves the dialog open: let the game go on
        });
        for (int tick = 0; tick < 10; ++tick)
            joc.trmDau->deliverTick();
        QVERIFY(played);

        // The game goes on: the window takes the next throw.
        QCOMPARE(joc.posicio.value(), 6);
        QVERIFY(waitFor([&] { return joc.isActiveWindow(); }));
        QVERIFY(clickAt(joc.cmdLlençarDau, joc.cmdLlençarDau->rect().center(), 1));
        QVERIFY(waitFor([&] { return joc.trmDau->Enabled(); }));
    }
};

GARBIVOLTA_TEST_MAIN(TestPasteX11)
#include "test_paste_x11.moc"
