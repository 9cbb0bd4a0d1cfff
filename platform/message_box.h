#pragma once
// The programs' modal boxes (error box, message dialog, information
// message): a QMessageBox whose text is wrapped to at most half the screen's
// width, inside a word that is longer than that too, which is wide enough for
// a window manager to show its whole caption, and whose frame, the window
// manager's included, is centred on the screen the program's window is on.

#include <QMargins>
#include <QMessageBox>

namespace platform {

class WrappedText;

class MessageBox : public QMessageBox {
public:
    MessageBox(Icon icon, const QString& title, const QString& text);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The window the box speaks for: its screen is the box's.
    QWidget* owner() const;
    void fit();
    void centre(const QMargins& frame);

    WrappedText* text_;
    QMargins assumed_frame_;
    bool frame_known_ = false;
};

}  // namespace platform
