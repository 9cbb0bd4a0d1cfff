// Shows the installer window as the program does and saves what the screen
// shows, first with the browse panes hidden, then after "browse":
//   installer_screenshot out/installer-1024x768
//   -> out/installer-1024x768-hidden.png, out/installer-1024x768-browse.png

#include "installer/instal.h"
#include "windowing/app.h"

#include <QScreen>
#include <QTest>

#include <cstdio>

namespace {

bool save_screen(const installer::TForm1& Form1, const QString& path)
{
    QTest::qWait(500);  // time for the window to be mapped and painted
    return Form1.screen()->grabWindow(0).save(path);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output prefix>\n", argv[0]);
        return 2;
    }
    windowing::Application application(argc, argv);
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    installer::TForm1 Form1;
    Form1.showFullScreen();
    if (!QTest::qWaitForWindowExposed(&Form1) || !save_screen(Form1, prefix + "-hidden.png"))
        return 1;
    Form1.Button1->click();
    return save_screen(Form1, prefix + "-browse.png") ? 0 : 1;
}
