#include "windowing/window_frame.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace windowing {

FrameWatch::FrameWatch(QWidget* window, std::function<void(QMargins)> fit)
    : QObject(window), window_(window), fit_(std::move(fit))
{
    window->installEventFilter(this);
}

bool FrameWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    QWindow* handle = window_->windowHandle();
    const bool from_window = watched == window_ && (type == QEvent::Show || type == QEvent::Move);
    const bool exposed = handle && watched == handle && type == QEvent::Expose && handle->isExposed();
    if (!from_window && !exposed)
        return false;
    if (handle && type == QEvent::Show)
        handle->installEventFilter(this);
    QMargins frame = handle ? handle->frameMargins() : QMargins();
    // Some report negative margins before they have framed the window.
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        frame = QMargins();
    // A framed window keeps a frame: none read later means it is being
    // withdrawn, which changes nothing to fit.
    const bool framed_before = last_ && !last_->isNull();
    if (frame != last_ && !(frame.isNull() && framed_before)) {
        last_ = frame;
        fit_(frame);
    }
    return false;
}

}  // namespace windowing
