// Shows the installer window on the real screen and saves what the screen
// shows, first with the browse panes hidden, then after "browse":
//   installer_screenshot out/installer-1024x768
//   -> out/installer-1024x768-hidden.png, out/installer-1024x768-browse.png

#include "installer/instal.h"
#include "platform/app.h"

#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cstdio>

namespace {

bool save_screen(const TForm1& form, const QString& path)
{
    QTest::qWait(500);
    return form.screen()->grabWindow(0).save(path);
}

}  // namespace

int main(int argc, char** argv)
{
    platform::Application application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: installer_screenshot <output prefix>\n");
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    TForm1 form;
    form.showFullScreen();
    if (!QTest::qWaitForWindowExposed(&form) || !save_screen(form, prefix + "-hidden.png"))
        return 1;
    form.Button1->click();
    return save_screen(form, prefix + "-browse.png") ? 0 : 1;
}
