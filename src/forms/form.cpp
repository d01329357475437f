// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/form.h"

#include "forms/services.h"
#include "forms/timer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <qdrawutil.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace forms {

namespace {

std::vector<Form*>& liveWindows()
{
    static std::vector<Form*> windows;
    return windows;
}

// Asking the application to quit outside its own loop would make every later loop
// return at once, so only the start-up run may end it.
bool mainLoopRunning = false;

// Window managers on X honour the hints for a title with no buttons unevenly: openbox,
// for one, keeps close and minimise for every normal window whatever it is told. A splash
// window is one they leave unframed, with no buttons, and still let move, so on X the
// window takes that type and draws its title bar and border itself.
bool drawsOwnFrame(BorderStyle border)
{
    return border == BorderStyle::FixedSingleNoControlBox && QGuiApplication::platformName() == QLatin1String("xcb");
}

Qt::WindowFlags flagsFor(BorderStyle border)
{
    switch (border) {
    case BorderStyle::FixedSingleNoControlBox:
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    case BorderStyle::Sizable:
        break;
    }
    return Qt::Window;
}

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Writes the standard Motif hints that ask for a frame with a title and no window menu
// or buttons, movable only. Qt cannot say this: for a title with no buttons it writes
// "move and resize" and no decorations at all, and window managers then draw every
// button. Where the window draws its own frame it also takes the splash type, written
// here: with Qt::SplashScreen, Qt runs pending events inside show() when no event loop
// runs yet, and a handler could then unload the window while it is being shown. Needs
// the native window; does nothing off X.
void askForTitleOnly(QWidget& window, bool unframed)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (const xcb_atom_t motif = internAtom(connection, "_MOTIF_WM_HINTS")) {
        enum : std::uint32_t { hintFunctions = 1, hintDecorations = 2 };
        enum : std::uint32_t { functionMove = 4 };
        enum : std::uint32_t { decorationBorder = 2, decorationTitle = 8 };
        // flags, functions, decorations, input mode, status
        const std::array<std::uint32_t, 5> hints{hintFunctions | hintDecorations, functionMove,
                                                 decorationBorder | decorationTitle, 0, 0};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, hints.size(), hints.data());
    }
    const xcb_atom_t type = internAtom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t splash = internAtom(connection, "_NET_WM_WINDOW_TYPE_SPLASH");
    if (unframed && type && splash)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1, &splash);
}

// The frame the window draws for itself, in pixels: a raised edge all round and a
// caption bar above the client area, as the desktop draws a fixed single frame.
constexpr int frameEdge = 3;
constexpr int captionHeight = 18;

// The title bar of a window that draws its own frame: the caption in the desktop's
// title colours, and dragging it moves the window.
class CaptionBar : public QWidget {
public:
    explicit CaptionBar(QWidget& window) : QWidget(&window)
    {
        setObjectName(QStringLiteral("captionBar"));
        setFocusPolicy(Qt::NoFocus);
        // The window's own face (its controls have loaded it) in the desktop's size: a face
        // of its own would be loaded while the first frame is painted.
        QFont font = window.font();
        font.setPointSizeF(QApplication::font().pointSizeF());
        font.setBold(true);
        setFont(font);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The desktop's palette, not the window's: the window's back colour is its own.
        const QPalette desktop = QGuiApplication::palette();
        const bool active = isActiveWindow();
        QPainter painter(this);
        painter.fillRect(rect(), desktop.color(active ? QPalette::Highlight : QPalette::Dark));
        painter.setPen(desktop.color(active ? QPalette::HighlightedText : QPalette::Midlight));
        const QRect text = rect().adjusted(3, 0, -3, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        // Not the window manager's move: openbox moves a splash window, metacity and xfwm4
        // refuse to, and all of them let the window move itself.
        if (event->button() == Qt::LeftButton)
            grab_ = event->globalPosition().toPoint() - window()->pos();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        event->accept();
        if (grab_ && (event->buttons() & Qt::LeftButton))
            window()->move(event->globalPosition().toPoint() - *grab_);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        grab_.reset();
    }

    // A fixed window has nothing to maximise, and the window's own events are for its client area.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    std::optional<QPoint> grab_;
};

} // namespace

Form::Form(const FormDesign& design) : QWidget(nullptr, flagsFor(design.border))
{
    setHaltWindows(&haltAllWindows);
    liveWindows().push_back(this);
    border_ = design.border;
    setWindowTitle(design.caption);
    setFont(design.font);
    setBackColor(*this, design.backColor);
    setForeColor(*this, design.foreColor);
    const QSize client(pixels(design.clientWidth), pixels(design.clientHeight));
    if (drawsOwnFrame(design.border)) {
        // Controls stand in the contents rectangle, so their places stay the design's.
        setContentsMargins(frameEdge, frameEdge + captionHeight, frameEdge, frameEdge);
        captionBar_ = new CaptionBar(*this);
        captionBar_->setGeometry(frameEdge, frameEdge, client.width(), captionHeight);
        setFixedSize(client.grownBy(contentsMargins()));
    } else if (design.border == BorderStyle::FixedSingleNoControlBox) {
        setFixedSize(client);
    } else {
        // Qt would let a window shrink to nothing, and take it off the screen with an
        // outer size of zero, which handlers may divide by.
        setMinimumSize(1, 1);
        resize(client);
    }
}

Form::~Form()
{
    auto& windows = liveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    if (slot_ && *slot_ == this)
        *slot_ = nullptr;
}

void Form::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    Form_Load();
}

void Form::Show(int style)
{
    QPointer<Form> self(this);
    load();
    if (!self || unloaded_)
        return;
    if (style != vbModal) {
        if (!isVisible())
            placeOnScreen();
        show();
        focusFirstControl();
        return;
    }
    if (modalLoop_)
        return;
    setWindowModality(Qt::ApplicationModal);
    placeOnScreen();
    const QPointer<QWidget> behind = QApplication::activeWindow();
    QEventLoop loop;
    modalLoop_ = &loop;
    show();
    focusFirstControl();
    if (!self || unloaded_)
        return; // closed while it was being shown: there is nothing to wait for
    loop.exec();
    // Unload has normally cleared modalLoop_ already, and the window may be gone by now.
    if (self && modalLoop_ == &loop)
        modalLoop_ = nullptr;
    // The keyboard goes back to the window the player was using, whatever the desktop does.
    if (behind && behind->isVisible())
        behind->activateWindow();
}

void Form::Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    if (slot_ && *slot_ == this)
        *slot_ = nullptr;
    slot_ = nullptr;
    auto& windows = liveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    for (Timer* timer : findChildren<Timer*>())
        timer->Enabled(false);
    hide();
    if (modalLoop_) {
        modalLoop_->quit();
        modalLoop_ = nullptr;
    }
    // The caller may be one of this window's own handlers: destroy it once that returns.
    deleteLater();
    if (windows.empty() && mainLoopRunning)
        QCoreApplication::exit(0);
}

float Form::Width() const
{
    return static_cast<float>(twipsOf(frameGeometry().width()));
}

float Form::Height() const
{
    return static_cast<float>(twipsOf(frameGeometry().height()));
}

void Form::registerTabIndex(QWidget* control, int tabIndex)
{
    tabOrder_.emplace_back(tabIndex, control);
    std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QWidget* previous = nullptr;
    for (const auto& entry : tabOrder_) {
        if (entry.second->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, entry.second);
        previous = entry.second;
    }
}

void Form::showEvent(QShowEvent* event)
{
    // The native window exists now and is not yet mapped, so the window manager
    // reads these hints as it frames the window.
    if (border_ == BorderStyle::FixedSingleNoControlBox && !event->spontaneous())
        askForTitleOnly(*this, captionBar_ != nullptr);
    QWidget::showEvent(event);
}

void Form::changeEvent(QEvent* event)
{
    if (captionBar_ && (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowTitleChange))
        captionBar_->update();
    // A window with no minimise button cannot be minimised; if the desktop does it
    // anyway (a key, a taskbar), the window comes straight back rather than leave
    // nothing on the screen.
    if (event->type() == QEvent::WindowStateChange && border_ == BorderStyle::FixedSingleNoControlBox &&
        (windowState() & Qt::WindowMinimized))
        QMetaObject::invokeMethod(this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); },
                                  Qt::QueuedConnection);
    QWidget::changeEvent(event);
}

void Form::closeEvent(QCloseEvent* event)
{
    event->ignore();
    // A window behind a modal one takes no input, its close box included.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this)
        return;
    Unload();
}

void Form::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!captionBar_)
        return;
    // A raised edge: light outside top and left, shadow outside bottom and right, then
    // the face colour up to the client area.
    const QPalette desktop = QGuiApplication::palette();
    QPainter painter(this);
    QRect edge = rect();
    qDrawShadePanel(&painter, edge, desktop, false, 1, nullptr);
    edge.adjust(1, 1, -1, -1);
    qDrawShadePanel(&painter, edge, desktop, false, 1, nullptr);
    edge.adjust(1, 1, -1, -1);
    painter.setPen(desktop.color(QPalette::Button));
    painter.drawRect(edge.adjusted(0, 0, -1, -1));
}

void Form::placeOnScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = geometry();
    frame.moveCenter(area.center());
    move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

void Form::focusFirstControl()
{
    for (const auto& [index, control] : tabOrder_) {
        if (control->isVisibleTo(this) && control->isEnabled() && control->focusPolicy() & Qt::TabFocus) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

int runStartUp(Form& startUp)
{
    QPointer<Form> form(&startUp);
    form->Show();
    if (liveWindowCount() == 0)
        return 0;
    mainLoopRunning = true;
    const int status = QApplication::exec();
    mainLoopRunning = false;
    return status;
}

void haltAllWindows()
{
    for (Form* form : liveWindows()) {
        for (Timer* timer : form->findChildren<Timer*>())
            timer->Enabled(false);
        form->hide();
    }
}

void unloadAllWindows()
{
    while (!liveWindows().empty())
        liveWindows().back()->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int liveWindowCount()
{
    return static_cast<int>(liveWindows().size());
}

} // namespace forms
