#pragma once
// The programs' modal boxes (error box, message dialog, information
// message): a QMessageBox whose text is wrapped to at most half the screen's
// width, inside a word that is longer than that too, which is wide enough for
// a window manager to show its whole caption, and whose frame, the window
// manager's included, is centred on the screen the program's window is on.

#include <QFont>
#include <QMargins>
#include <QMessageBox>
#include <QStringList>

namespace windowing {

// `text` in lines no wider than `width` pixels in `font`: broken at blanks,
// and a word wider than a line (a long path) only after its backslashes, so
// "c:" stays with "\zun95"; only a name wider than a line by itself is cut
// anywhere. A line break in the text is kept.
//   "Unzip ... of c:\zun95"  -> "Unzip ... of", "c:\zun95"     (the path fits a line)
//   "c:\aaaa\bbbb\cc"      -> "c:\aaaa\", "bbbb\cc"       (it does not)
QStringList wrap_lines(const QString& text, const QFont& font, int width);

class WrappedText;

class MessageBox : public QMessageBox {
public:
    MessageBox(Icon icon, const QString& title, const QString& text);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The window the box speaks for: its screen is the box's.
    QWidget* owner() const;
    void fit();
    void centre(const QMargins& frame);

    WrappedText* text_;
    QMargins centred_in_;  // the frame the box was last centred inside
};

}  // namespace windowing
