// The wallpaper calculator program.
#include <QApplication>

#include "Unit1.h"
#include "application.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    calcframe::Application().Initialize();
    wallpaper_rolls::TForm1 form;
    form.show();
    return app.exec();
}
