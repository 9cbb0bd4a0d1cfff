#include "installer/instal.h"
#include "windowing/app.h"

int main(int argc, char** argv)
{
    windowing::Application application(argc, argv);
    installer::TForm1 Form1;
    // A borderless maximized window covers the whole screen; a window manager
    // would maximize to its work area instead and fight the layout.
    Form1.showFullScreen();
    return application.exec();
}
