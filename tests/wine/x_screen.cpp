// What an X screen shows, for the tests that drive programs from outside:
//   x_screen PICTURE.png [X,Y ...]
// saves the whole screen as a PNG picture and prints, one line each, the
// colour of the pixels named: "X,Y R G B".

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: x_screen PICTURE.png [X,Y ...]\n");
        return 2;
    }
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (screen.isNull() || !screen.save(arguments[1], "PNG")) {
        std::fprintf(stderr, "x_screen: cannot save the screen as %s\n", qPrintable(arguments[1]));
        return 1;
    }
    for (const QString& point : arguments.mid(2)) {
        const QStringList xy = point.split(u',');
        bool x_ok = false, y_ok = false;
        const int x = xy.value(0).toInt(&x_ok);
        const int y = xy.value(1).toInt(&y_ok);
        if (xy.size() != 2 || !x_ok || !y_ok || !screen.valid(x, y)) {
            std::fprintf(stderr, "x_screen: %s is no point of the screen\n", qPrintable(point));
            return 2;
        }
        const QColor colour = screen.pixelColor(x, y);
        std::printf("%d,%d %d %d %d\n", x, y, colour.red(), colour.green(), colour.blue());
    }
    return 0;
}
