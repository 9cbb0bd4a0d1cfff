#include "installer/instal.h"
#include "platform/app.h"

int main(int argc, char** argv)
{
    platform::Application application(argc, argv);
    TForm1 form;
    // A borderless maximized window covers the whole screen; a window manager
    // would maximize to its work area instead and fight the layout.
    form.showFullScreen();
    return application.exec();
}
