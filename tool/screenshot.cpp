// Shows a build's window as the program does and saves two pictures for
// checking the layout by eye: the window alone and the whole screen around it.
//   tool_screenshot frameturnb out/frameturnb
//   -> out/frameturnb.png, out/frameturnb-screen.png

#include "tool/build.h"
#include "windowing/app.h"

#include <QScreen>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

bool show_and_save(tool::TForm1& Form1, const QString& prefix)
{
    Form1.show();
    if (!QTest::qWaitForWindowExposed(&Form1))
        return false;
    QTest::qWait(500);  // time for a window manager to frame and place it
    return Form1.grab().save(prefix + ".png") && Form1.screen()->grabWindow(0).save(prefix + "-screen.png");
}

}  // namespace

int main(int argc, char** argv)
{
    const bool b = argc == 3 && std::strcmp(argv[1], "frameturnb") == 0;
    if (argc != 3 || !(b || std::strcmp(argv[1], "frameturn") == 0)) {
        std::fprintf(stderr, "usage: %s frameturn|frameturnb <output prefix>\n", argv[0]);
        return 2;
    }
    windowing::Application application(argc, argv);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const auto Form1 = b ? tool::make_frameturnb() : tool::make_frameturn();
    return show_and_save(*Form1, prefix) ? 0 : 1;
}
