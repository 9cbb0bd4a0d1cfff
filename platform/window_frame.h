#pragma once
// The frame a window manager puts around a top-level window, known only
// once the window is shown; some window managers report it later still,
// with a move of the window or when it is first exposed.

#include <QMargins>
#include <QObject>

#include <functional>

class QWidget;

namespace platform {

// Calls `fit` with the frame known so far at the window's show and at each
// later move or expose, until a frame has been seen. Without a window
// manager there is none, and every call has no margins. Owned by `window`.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, std::function<void(QMargins)> fit);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void(QMargins)> fit_;
};

}  // namespace platform
