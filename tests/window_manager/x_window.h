#pragma once
// What the X server holds about a window, read back from the server rather
// than from Qt: the names and class the window manager reads, where the
// window manager put the window and the frame it drew around it.

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>

namespace x_window {

bool window_manager_running();
QSize screen_size();

// The bytes of a property of the window, empty when it has none.
QByteArray property(const QWidget* window, const char* name);
// WM_CLASS: the instance name and the class name.
QList<QByteArray> class_names(const QWidget* window);
// The names of the atoms in a property of atoms, such as the actions the
// window manager allows (_NET_WM_ALLOWED_ACTIONS).
QList<QByteArray> atom_names(const QWidget* window, const char* name);

bool viewable(const QWidget* window);
// _NET_FRAME_EXTENTS; null until the window manager has set them.
QMargins frame_extents(const QWidget* window);
// The window itself on the screen, and with the frame around it.
QRect client_rect(const QWidget* window);
QRect frame_rect(const QWidget* window);

// Asks the window manager to move the frame and resize the window, as a user
// dragging it would (_NET_MOVERESIZE_WINDOW, from the user). What is not
// given stays as it is.
void move_resize_as_user(const QWidget* window, std::optional<QPoint> frame_position,
                         std::optional<QSize> size);

// Asks the window manager, by the window's Motif hints, to draw its frame
// with or without a title bar.
void set_title_bar(const QWidget* window, bool shown);

}  // namespace x_window
