// Shows the window as the program does and saves two pictures for checking
// the layout by eye: the window alone and the whole screen around it.
//   frameturn_screenshot window.png screen.png

#include "platform/app.h"
#include "tool/Unit1.h"

#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s window.png screen.png\n", argv[0]);
        return 2;
    }
    platform::Application application(argc, argv);
    TForm1 Form1;
    Form1.show();
    bool saved = false;
    // Time for the window to be mapped and painted.
    QTimer::singleShot(500, [&] {
        saved = Form1.grab().save(QString::fromLocal8Bit(argv[1]))
             && Form1.screen()->grabWindow(0).save(QString::fromLocal8Bit(argv[2]));
        application.quit();
    });
    application.exec();
    return saved ? 0 : 1;
}
