// What an X screen shows, for the tests that drive programs from outside:
//   x_screen PICTURE.png [--area=X,Y,WIDTH,HEIGHT] [X,Y ...]
// saves the screen, or the area of it, as a PNG picture and prints, one
// line each, the colour of the screen's pixels named: "X,Y R G B".

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

namespace {

// "12,34" -> {12, 34}; false unless the text is `count` integers.
bool integers(const QString& text, qsizetype count, QList<int>& values)
{
    const QStringList parts = text.split(u',');
    values.clear();
    for (const QString& part : parts) {
        bool ok = false;
        values.append(part.toInt(&ok));
        if (!ok)
            return false;
    }
    return parts.size() == count;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: x_screen PICTURE.png [--area=X,Y,WIDTH,HEIGHT] [X,Y ...]\n");
        return 2;
    }
    const QString picture = arguments[1];
    arguments = arguments.mid(2);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QRect area = screen.rect();
    QList<int> values;
    if (!arguments.isEmpty() && arguments.front().startsWith(QStringLiteral("--area="))) {
        if (!integers(arguments.front().mid(7), 4, values)) {
            std::fprintf(stderr, "x_screen: %s names no area\n", qPrintable(arguments.front()));
            return 2;
        }
        area = QRect(values[0], values[1], values[2], values[3]).intersected(screen.rect());
        arguments.removeFirst();
    }
    if (screen.isNull() || !screen.copy(area).save(picture, "PNG")) {
        std::fprintf(stderr, "x_screen: cannot save the screen as %s\n", qPrintable(picture));
        return 1;
    }
    for (const QString& point : arguments) {
        if (!integers(point, 2, values) || !screen.valid(values[0], values[1])) {
            std::fprintf(stderr, "x_screen: %s is no point of the screen\n", qPrintable(point));
            return 2;
        }
        const QColor colour = screen.pixelColor(values[0], values[1]);
        std::printf("%d,%d %d %d %d\n", values[0], values[1], colour.red(), colour.green(), colour.blue());
    }
    return 0;
}
