#pragma once
// Message boxes under the window manager: where a box stands once the window
// manager has framed it.

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QMessageBox;
class QWidget;

namespace window_manager_test {

struct ShownBox {
    QString title;
    QString text;
    QByteArray net_wm_name;
    QRect frame;         // as the X server has it, the window manager's frame included
    int text_width = 0;  // the widest the text's lines may be
    QList<QByteArray> allowed_actions;  // _NET_WM_ALLOWED_ACTIONS
    QList<quint32> motif_hints;         // _MOTIF_WM_HINTS: flags, functions, decorations, ...
    QStringList lines;                  // the text as it is broken into lines
    QFont text_font;
};

// The window's frame once the window manager has framed it and it stands
// still; invalid if it is never framed.
QRect settled_frame(const QWidget* window);

// Waits until the window manager has framed the box and it stands still,
// reads it, and clicks "OK".
ShownBox read_and_close(QMessageBox* box);

// The frame's centre within two pixels of the screen's.
void check_centred(const QRect& frame);

// The frame's centre within two pixels of the screen's, the frame wide
// enough for the window manager to show the whole caption, the text wrapped
// to at most half the screen's width, a title bar that asks for a close
// button alone, and lines broken only where a box may break them.
void check_placement(const ShownBox& box);

}  // namespace window_manager_test
