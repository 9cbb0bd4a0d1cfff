#include "installer/instal.h"
#include "platform/app.h"

int main(int argc, char** argv)
{
    platform::Application application(argc, argv);
    TForm1 form;
    form.showMaximized();
    return application.exec();
}
