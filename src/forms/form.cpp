#include "forms/form.h"

#include "forms/timer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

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

// Writes the standard Motif hints that ask for a frame with a title and no window menu
// or buttons, movable only. Qt cannot say this: for a title with no buttons it writes
// "move and resize" and no decorations at all, and window managers then draw every
// button. Needs the native window; does nothing off X.
void askForTitleOnly(QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    enum : std::uint32_t { hintFunctions = 1, hintDecorations = 2 };
    enum : std::uint32_t { functionMove = 4 };
    enum : std::uint32_t { decorationBorder = 2, decorationTitle = 8 };
    // flags, functions, decorations, input mode, status
    const std::array<std::uint32_t, 5> hints{hintFunctions | hintDecorations, functionMove,
                                             decorationBorder | decorationTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), atom->atom,
                        atom->atom, 32, hints.size(), hints.data());
    std::free(atom);
}

} // namespace

Form::Form(const FormDesign& design) : QWidget(nullptr, flagsFor(design.border))
{
    liveWindows().push_back(this);
    border_ = design.border;
    setWindowTitle(design.caption);
    setFont(design.font);
    setBackColor(*this, design.backColor);
    setForeColor(*this, design.foreColor);
    const QSize client(pixels(design.clientWidth), pixels(design.clientHeight));
    if (design.border == BorderStyle::FixedSingleNoControlBox) {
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
        askForTitleOnly(*this);
    QWidget::showEvent(event);
}

void Form::changeEvent(QEvent* event)
{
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
