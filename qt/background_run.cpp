/*
 * Runs work on a worker thread while a local event loop keeps the calling thread answering events.
 * An event filter and an override cursor last as long as the inner scope in run(). The worker's
 * finished signal ends the loop, the thread is joined, and an exception caught on the worker is
 * raised again on the caller.
 */
#include "qt/background_run.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

namespace gui {
namespace {

// Installed on the application, so it sees every event for every window and
// widget before they do.
class InputDropper : public QObject {
public:
    InputDropper() { qApp->installEventFilter(this); }
    ~InputDropper() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            // True ends the event here: neither its target nor a filter installed earlier on the
            // application gets it.
            return true;
        case QEvent::Close:
            // The desktop's close button: refused, as on a disabled window.
            event->ignore();
            return true;
        default:
            return false;
        }
    }
};

class BusyCursor {
public:
    // Override cursors form a stack, so each one set must be restored exactly once; the destructor
    // does so even when an exception leaves the scope.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

void BackgroundRun::run(const std::function<void()>& work, const std::function<void()>& tick, int tickMs)
{
    // Outlives the scope below, so it can be raised again once the filter and cursor are gone.
    std::exception_ptr failure;
    {
        const InputDropper dropper;
        const BusyCursor cursor;

        QEventLoop waiting;
        const std::unique_ptr<QThread> worker(QThread::create([&] {
            try {
                work();
            } catch (...) {
                // An exception leaving the thread's function would end the program, so it is kept
                // for the calling thread.
                failure = std::current_exception();
            }
        }));
        // Queued to this thread: the loop ends once it runs, however soon the
        // work is over.
        QObject::connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);
        QTimer ticker;
        if (tick) {
            QObject::connect(&ticker, &QTimer::timeout, &waiting, tick);
            ticker.start(tickMs);
        }
        worker->start();
        waiting.exec();
        // The finished signal comes slightly before the thread has ended, and a QThread must not
        // be destroyed while running. Joining also makes the worker's write to `failure` visible
        // here.
        worker->wait();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace gui
