/*
 * Asks the X server directly about a widget's window over the connection Qt already holds, and
 * sends the window manager requests. Readers go from widget to window id, issue a request and
 * block for its reply, so each answer is a snapshot; tests poll until it settles. The two
 * functions that change a window only flush, and their effect shows up in later reads. A failed
 * request yields an empty, null or false result, not an error.
 */
#include "tests/window_manager/x_window.h"

#include <QGuiApplication>
#include <QHash>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace x_window {

namespace {

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb hands out replies allocated with malloc, which the caller must free. A null reply is fine
// here: the pointer then simply tests false.
template <class Reply>
Owned<Reply> own(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

// Null when Qt runs on a platform other than X11; everything below except window_manager_running()
// needs it non-null.
xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

xcb_window_t id(const QWidget* window)
{
    return static_cast<xcb_window_t>(window->winId());
}

xcb_atom_t atom(const char* name)
{
    // An atom keeps its number as long as the server runs, so one round trip per name is enough.
    static QHash<QByteArray, xcb_atom_t> known;
    const QByteArray key(name);
    if (!known.contains(key)) {
        auto reply = own(xcb_intern_atom_reply(
            connection(), xcb_intern_atom(connection(), 0, static_cast<uint16_t>(key.size()), name), nullptr));
        known.insert(key, reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE));
    }
    return known.value(key);
}

QByteArray property_of(xcb_window_t window, const char* name)
{
    // The limit of 4096 counts 32-bit units, so at most 16384 bytes are returned and a longer
    // value is cut off.
    auto reply = own(xcb_get_property_reply(
        connection(), xcb_get_property(connection(), 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr));
    if (!reply)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

}  // namespace

bool window_manager_running()
{
    // The connection is tested first because root() dereferences its setup data.
    return connection() && !property_of(root(), "_NET_SUPPORTING_WM_CHECK").isEmpty();
}

QSize screen_size()
{
    auto reply = own(xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), root()), nullptr));
    return reply ? QSize(reply->width, reply->height) : QSize();
}

QByteArray property(const QWidget* window, const char* name)
{
    return property_of(id(window), name);
}

QList<QByteArray> class_names(const QWidget* window)
{
    // Each name ends in a NUL, so "a\0b\0" splits into "a", "b" and an empty piece, which is
    // dropped. A missing property also splits into one empty piece and ends as an empty list.
    QList<QByteArray> names = property(window, "WM_CLASS").split('\0');
    if (!names.isEmpty() && names.back().isEmpty())
        names.removeLast();
    return names;
}

QList<QByteArray> atom_names(const QWidget* window, const char* name)
{
    const QByteArray value = property(window, name);
    QList<QByteArray> names;
    constexpr qsizetype size = sizeof(xcb_atom_t);
    for (qsizetype at = 0; at + size <= value.size(); at += size) {
        xcb_atom_t atom = 0;
        std::memcpy(&atom, value.constData() + at, sizeof atom);
        auto reply = own(xcb_get_atom_name_reply(connection(), xcb_get_atom_name(connection(), atom), nullptr));
        if (reply)
            names.append(QByteArray(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get())));
    }
    return names;
}

bool viewable(const QWidget* window)
{
    auto reply = own(xcb_get_window_attributes_reply(
        connection(), xcb_get_window_attributes(connection(), id(window)), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

QMargins frame_extents(const QWidget* window)
{
    const QByteArray value = property(window, "_NET_FRAME_EXTENTS");
    if (value.size() != 4 * sizeof(uint32_t))
        return {};
    const auto* sides = reinterpret_cast<const uint32_t*>(value.constData());
    // left, right, top, bottom
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

QRect client_rect(const QWidget* window)
{
    // Once framed, the window's parent is the frame, and its geometry gives a position relative to
    // that. Translating its corner 0,0 to the root gives the place on the screen.
    auto place = own(xcb_translate_coordinates_reply(
        connection(), xcb_translate_coordinates(connection(), id(window), root(), 0, 0), nullptr));
    auto size = own(xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), id(window)), nullptr));
    if (!place || !size)
        return {};
    return QRect(place->dst_x, place->dst_y, size->width, size->height);
}

QRect frame_rect(const QWidget* window)
{
    // A client at 100,100 sized 200x50 with extents left 1, right 1, top 20, bottom 5 gives 99,80
    // 202x75.
    return client_rect(window).marginsAdded(frame_extents(window));
}

void move_resize_as_user(const QWidget* window, std::optional<QPoint> frame_position, std::optional<QSize> size)
{
    constexpr uint32_t north_west_gravity = 1;
    constexpr uint32_t from_the_user = 2u << 12;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id(window);
    event.type = atom("_NET_MOVERESIZE_WINDOW");
    uint32_t* data = event.data.data32;
    data[0] = north_west_gravity | from_the_user;
    if (frame_position) {
        // Bits 8 to 11 mark x, y, width and height as given; fields left unmarked stay zero and
        // are ignored.
        data[0] |= (1u << 8) | (1u << 9);
        data[1] = uint32_t(frame_position->x());
        data[2] = uint32_t(frame_position->y());
    }
    if (size) {
        data[0] |= (1u << 10) | (1u << 11);
        data[3] = uint32_t(size->width());
        data[4] = uint32_t(size->height());
    }
    // Sent to the root with these masks, the event reaches the window manager, which listens there
    // for such requests.
    xcb_send_event(connection(), 0, root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection());
}

void set_title_bar(const QWidget* window, bool shown)
{
    constexpr uint32_t decorations_given = 2, border = 2, title = 8;
    // The flags announce only the decorations field, so the zero for functions restricts nothing.
    // The whole property is replaced, including hints the window set itself.
    const uint32_t hints[5] = {decorations_given, 0, shown ? border | title : border, 0, 0};
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, id(window), atom("_MOTIF_WM_HINTS"),
                        atom("_MOTIF_WM_HINTS"), 32, 5, hints);
    xcb_flush(connection());
}

}  // namespace x_window
