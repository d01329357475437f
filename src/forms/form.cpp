// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/form.h"

#include "desktop/drawnframe.h"
#include "forms/errors.h"
#include "desktop/windowsystem.h"
#include "forms/timer.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace forms {

namespace {

std::vector<Form*>& liveWindows()
{
    static std::vector<Form*> windows;
    return windows;
}

// The window unloaded last while a screen reader follows the program (see Unload).
QPointer<Form> keptForScreenReader;

// Asking the application to quit outside its own loop would make every later loop
// return at once, so only the start-up run may end it.
bool mainLoopRunning = false;

bool drawsOwnFrame(BorderStyle border)
{
    return border == BorderStyle::FixedSingleNoControlBox && desktop::platform::windowSystem().drawsOwnFrames();
}

Qt::WindowFlags flagsFor(BorderStyle border)
{
    switch (border) {
    case BorderStyle::FixedSingleNoControlBox:
        return desktop::platform::windowSystem().noButtonsFlags();
    case BorderStyle::Sizable:
        break;
    }
    return Qt::Window;
}

// The window a modal one stays above: the one the player was using, else the last of
// ours still on the screen. None when nothing of ours is shown yet (the cover at start):
// a window kept above a hidden one would be hidden from the taskbar with it.
QWidget* modalParentFor(const Form& form)
{
    if (QWidget* active = QApplication::activeWindow(); active && active != &form && active->isVisible())
        return active;
    const auto& windows = liveWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it != &form && (*it)->isVisible())
            return *it;
    return nullptr;
}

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
        setContentsMargins(desktop::frameEdge, desktop::frameEdge + desktop::captionHeight, desktop::frameEdge, desktop::frameEdge);
        captionBar_ = new desktop::CaptionBar(*this);
        captionBar_->setGeometry(desktop::frameEdge, desktop::frameEdge, client.width(), desktop::captionHeight);
        setFixedSize(client.grownBy(contentsMargins()));
    } else if (design.border == BorderStyle::FixedSingleNoControlBox) {
        setFixedSize(client);
    } else {
        // Qt (6.4, 6.8) would let a window shrink to nothing, and take it off the screen with an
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
            placeOnScreen(nullptr);
        show();
        focusFirstControl();
        return;
    }
    if (modalLoop_)
        return;
    setWindowModality(Qt::ApplicationModal);
    const QPointer<QWidget> behind = QApplication::activeWindow();
    modalParent_ = modalParentFor(*this);
    placeOnScreen(modalParent_);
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
    // A screen reader hears of the window's going after the fact and asks the program
    // about the window and its controls then: destroyed at once, they are objects it can
    // no longer find, and asked after again and again (Orca 48, over a thousand times).
    // So while one listens the window stays, hidden and out of the program's reach, until
    // the next one is unloaded or the program ends.
    if (keptForScreenReader)
        keptForScreenReader->deleteLater();
    keptForScreenReader = nullptr;
    if (QAccessible::isActive() && !windows.empty())
        keptForScreenReader = this;
    else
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
    if (!event->spontaneous())
        desktop::platform::windowSystem().prepareToMap(*this, captionBar_ != nullptr, modalParent_);
    QWidget::showEvent(event);
}

void Form::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (!captionBar_ || reachCheck_)
        return;
    // Some window managers (kwin, after a fast drag) leave a window where its caption bar
    // cannot be grabbed; once the move has settled, the window takes it back within reach.
    reachCheck_ = true;
    QTimer::singleShot(300, this, [this] {
        reachCheck_ = false;
        desktop::platform::WindowSystem& system = desktop::platform::windowSystem();
        // The window has no frame from the window manager, so its place is its client area's.
        const QPoint place = system.placeOf(*this);
        const QPoint reachable = static_cast<desktop::CaptionBar*>(captionBar_)->inReach(place);
        if (reachable != place && system.placesWindows())
            move(reachable);
    });
}

void Form::changeEvent(QEvent* event)
{
    if (captionBar_ && (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowTitleChange))
        captionBar_->update();
    if (event->type() == QEvent::WindowStateChange && border_ == BorderStyle::FixedSingleNoControlBox &&
        (windowState() & Qt::WindowMinimized))
        bringBack();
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
    desktop::paintFrameEdge(*this);
}

// A window with no minimise button cannot be minimised; if the desktop does it anyway (a
// key, a taskbar, another program), the window comes straight back with the keyboard,
// rather than leave nothing on the screen. Window managers may take a while to finish a
// minimise, or take several in a row, so it keeps asking until the window is back and
// active, for a bounded while.
void Form::bringBack()
{
    if (!restoreTimer_) {
        restoreTimer_ = new QTimer(this);
        restoreTimer_->setInterval(100);
        connect(restoreTimer_, &QTimer::timeout, this, &Form::tryToBringBack);
    }
    restoreAttempts_ = 0;
    restoreTimer_->start();
    // Not from inside the state change that told of the minimise: the first try once it is handled.
    QMetaObject::invokeMethod(this, &Form::tryToBringBack, Qt::QueuedConnection);
}

void Form::tryToBringBack()
{
    desktop::platform::WindowSystem& system = desktop::platform::windowSystem();
    const bool minimised = system.isMinimised(*this) || (windowState() & Qt::WindowMinimized);
    if (unloaded_ || !isVisible() || (!minimised && isActiveWindow()) || ++restoreAttempts_ > 50) {
        restoreTimer_->stop();
        return;
    }
    if (minimised)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    system.restore(*this);
}

// A window that belongs to another opens over it, on that one's monitor: on a laptop with a
// projector the pupil looks at the board, wherever it has been dragged. One of its own opens
// in the middle of the monitor the desktop opens new windows on, the pointer's. Either stays
// whole on its monitor's work area, top left first where it is the bigger.
void Form::placeOnScreen(const QWidget* owner)
{
    // Where the compositor places every window, the program's place would be ignored.
    if (!desktop::platform::windowSystem().placesWindows())
        return;
    const QPoint centre = owner ? owner->frameGeometry().center() : QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Not yet mapped, the window has no frame; the window manager will frame it as it has framed its owner.
    QMargins margins;
    if (owner && !captionBar_) {
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        margins = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                           outer.bottom() - inner.bottom());
    }
    const QRect area = screen->availableGeometry();
    QRect frame = geometry().marginsAdded(margins);
    frame.moveCenter(owner ? centre : area.center());
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    move(frame.topLeft());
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
