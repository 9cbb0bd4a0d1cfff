#include "windowing/app.h"
#include "platform/files.h"
#include "tool/build.h"

int main(int argc, char** argv)
{
    windowing::Application application(argc, argv);
    // A window program has no standard input, even when started from a terminal.
    platform::forget_standard_input();
    // The one place that says which program this is.
#ifdef FRAMETURNB
    const auto Form1 = tool::make_frameturnb();
#else
    const auto Form1 = tool::make_frameturn();
#endif
    Form1->show();
    return application.exec();
}
