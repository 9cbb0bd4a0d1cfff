#pragma once
// Message boxes under the window manager: where a box stands once the window
// manager has framed it.

#include <QRect>
#include <QString>

class QMessageBox;
class QWidget;

namespace window_manager_test {

struct ShownBox {
    QString title;
    QString text;
    QByteArray net_wm_name;
    QRect frame;         // as the X server has it, the window manager's frame included
    int text_width = 0;  // the widest the text's lines may be
};

// Waits until the window manager has framed the box and it stands still,
// reads it, and clicks "OK".
ShownBox read_and_close(QMessageBox* box);

// The frame's centre within two pixels of the screen's, the frame wide
// enough for the window manager to show the whole caption, and the text
// wrapped to at most half the screen's width.
void check_placement(const ShownBox& box);

}  // namespace window_manager_test
