#include "tool/background_run.h"

#include "tool/progress_window.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <exception>
#include <memory>
#include <optional>
#include <thread>

namespace tool {

namespace {

constexpr int progress_delay_ms = 500;  // shorter runs show no progress window
constexpr int refresh_ms = 100;

// Swallows the user's input to one window, closing included, as a modal
// window would; painting goes on. The window system's events are held at the
// window itself, before Qt hands a click's focus to the control under it.
class InputBlock : public QObject {
public:
    explicit InputBlock(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~InputBlock() override { qApp->removeEventFilter(this); }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!is_input(event->type()) || !is_ours(watched))
            return false;
        event->ignore();  // a close event not ignored would close the window
        return true;
    }

private:
    bool is_ours(QObject* watched) const
    {
        if (watched->isWidgetType())
            return static_cast<QWidget*>(watched)->window() == window_;
        return watched == window_->windowHandle();
    }

    static bool is_input(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::Close: return true;
        default: return false;
        }
    }

    QWidget* window_;
};

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

geometry::RunResult run_in_background(QWidget* window, const geometry::RunInputs& inputs,
                                      geometry::RunOptions options)
{
    // Filled in by the worker at every block, read here.
    geometry::WatchedProgress watch;
    options.progress = &watch;
    InputBlock block(window);
    std::optional<WaitCursor> wait(std::in_place);  // until the progress window says more

    QEventLoop loop;
    geometry::RunResult result;
    std::exception_ptr error;
    // The worker has an I/O status of its own; everything it needs was
    // read from the window before it starts.
    std::thread worker([&] {
        try {
            result = geometry::run(inputs, options);
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    std::unique_ptr<ProgressWindow> progress;
    QTimer refresh;
    refresh.setInterval(refresh_ms);
    const auto show_amount = [&] { progress->show_amount(watch.bytes_read(), watch.input_size()); };
    QObject::connect(&refresh, &QTimer::timeout, show_amount);
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, [&] {
        wait.reset();
        progress = std::make_unique<ProgressWindow>(window);
        QObject::connect(progress.get(), &ProgressWindow::cancel_requested, [&] { watch.cancel(); });
        show_amount();
        progress->show();
        refresh.start();
    });
    delay.start(progress_delay_ms);

    loop.exec();
    // The loop also ends when the application quits: the run then stops
    // at its next block.
    watch.cancel();
    worker.join();
    if (error)
        std::rethrow_exception(error);
    return result;
}

}  // namespace tool
