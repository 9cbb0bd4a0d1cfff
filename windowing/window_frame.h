#pragma once
// The frame a window manager puts around a top-level window, known only
// once the window is shown; some window managers report it later still,
// with a move of the window or when it is first exposed, and the first
// frame that can be read may not be the last: while a window manager is
// still framing a window, Qt may read the frame from a window tree that is
// only half built.

#include <QMargins>
#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace windowing {

// Calls `fit` with the frame known so far at the window's show, and again
// at any later move or expose that finds another frame. Without a window
// manager there is none, and the frame has no margins. Owned by `window`.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, std::function<void(QMargins)> fit);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void(QMargins)> fit_;
    std::optional<QMargins> last_;  // the frame `fit_` was last given
};

}  // namespace windowing
