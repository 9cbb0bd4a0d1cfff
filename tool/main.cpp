#include "platform/app.h"
#include "platform/files.h"
#include "tool/Unit1.h"

// The one place that says which program this is.
#ifdef FRAMETURNB
using Build = tool::Frameturnb;
#else
using Build = tool::Frameturn;
#endif

int main(int argc, char** argv)
{
    platform::Application application(argc, argv);
    // A window program has no standard input, even when started from a terminal.
    platform::forget_standard_input();
    tool::TForm1<Build> Form1;
    Form1.show();
    return application.exec();
}
