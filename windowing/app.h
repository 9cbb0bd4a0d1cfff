#pragma once
// The application object shared by the window programs: program title,
// error box, message dialogs, the regional decimal symbol, and the one way
// to connect a handler so that an error escaping it reaches the error box.

#include <QApplication>
#include <QFont>
#include <QString>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace windowing {

// FRAMETURN.EXE -> "Frameturn", /usr/bin/frameturnb -> "frameturnb":
// the file name without folder and from its first "." on, every character
// after the first in lower case, the first as it is.
QString program_title(const QString& executable_path);

class Application : public QApplication {
public:
    // Only the program's name is taken from the command line.
    Application(int argc, char** argv);

    // The program title of the running program: it captions the error box
    // and the message dialog.
    static QString title();

    // The first character of the system locale's decimal point, read at
    // start and again when the system announces a change of locale.
    static char decimal_symbol();

protected:
    bool event(QEvent* event) override;
};

// The windows' font as designed, "MS Sans Serif" at 11 pixels (a .ui file
// stores point sizes only). Where the family is missing, the system's
// fallback stands in.
QFont design_font();

// Modal, stop icon, one "OK", captioned with the program title; the
// message is 8-bit text in the system's encoding, as file names are, and
// gets its full stop by platform::with_full_stop.
void show_error_box(const std::string& message);
// Modal, no icon, one "OK" (default and cancel), caption the program title,
// centred, word-wrapped to at most half the screen's width.
void show_message_dialog(const QString& text);
// As show_message_dialog, captioned "Information" with the information icon.
void show_information(const QString& text);

// Runs an action; an exception escaping it is shown in the error box and
// never reaches Qt.
void run_guarded(const std::function<void()>& action);

// Wraps a handler for QObject::connect:
//   connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
// The handler gets the signal's arguments when it takes them, none otherwise.
template <class Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto&&... args) {
        run_guarded([&] {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    };
}

}  // namespace windowing
