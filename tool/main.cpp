#include "platform/app.h"
#include "platform/files.h"
#include "tool/Unit1.h"

int main(int argc, char** argv)
{
    platform::Application application(argc, argv);
    // A window program has no standard input, even when started from a terminal.
    platform::forget_standard_input();
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
