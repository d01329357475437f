// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/units.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QEventLoop;
class QMoveEvent;
class QTimer;

namespace forms {

// Show style that makes the caller wait until the shown window is unloaded.
inline constexpr int vbModal = 1;

enum class BorderStyle {
    Sizable,                 // title bar, window menu, minimise, maximise and close
    FixedSingleNoControlBox, // title bar only: no window menu and no buttons; not resizable
};

struct FormDesign {
    QString caption;
    int clientWidth;  // twips
    int clientHeight; // twips
    Colour backColor;
    Colour foreColor;
    BorderStyle border = BorderStyle::Sizable;
    // Every window of the program writes in this font unless its design says otherwise.
    QFont font = designFont(QStringLiteral("MS Sans Serif"), 8.25, true);
};

// A top-level window of the design. Construction creates its controls; Show loads it
// (runs Form_Load once) and shows it; Unload hides it and destroys it with its
// controls, so that the next reference to the window builds it afresh (while a screen
// reader listens, the last window unloaded is destroyed with the next one, or at the end).
class Form : public QWidget {
public:
    explicit Form(const FormDesign& design);
    ~Form() override;

    void Show(int style = 0);
    void Unload();

    // The window's outer size in twips, frame and title bar included.
    float Width() const;
    float Height() const;

    // Controls register here so that showing the window focuses the lowest tab index.
    void registerTabIndex(QWidget* control, int tabIndex);

    bool isUnloaded() const { return unloaded_; }

    template <class T> friend T& instance();

protected:
    virtual void Form_Load() {}
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void placeOnScreen(const QWidget* owner);
    void focusFirstControl();
    void bringBack();
    void tryToBringBack();

    BorderStyle border_;
    // Where the window manager cannot be kept from adding buttons, the window has no
    // frame from it and draws its own title bar and border around the client area.
    QWidget* captionBar_ = nullptr;
    // The window a modal show keeps this one above; none for a plain show.
    QPointer<QWidget> modalParent_;
    QTimer* restoreTimer_ = nullptr;
    int restoreAttempts_ = 0;
    bool reachCheck_ = false;
    Form** slot_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;
    bool loaded_ = false;
    bool unloaded_ = false;
    std::vector<std::pair<int, QWidget*>> tabOrder_;
};

// The one global instance of a window class, created on first reference.
template <class T> T& instance()
{
    static Form* slot = nullptr;
    if (!slot) {
        T* form = new T;
        form->slot_ = &slot;
        slot = form;
    }
    return static_cast<T&>(*slot);
}

// Runs the program: shows the start-up window (its Form_Load runs first) and returns
// the exit status once no window is loaded any more.
int runStartUp(Form& startUp);
template <class T> int run() { return runStartUp(instance<T>()); }

// Hides every window and stops every timer, before a run-time error is reported.
void haltAllWindows();
// Destroys every window at once, with no handler running; for tests between cases.
void unloadAllWindows();
// How many windows exist (created and not yet unloaded).
int liveWindowCount();

} // namespace forms
