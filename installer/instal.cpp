#include "installer/instal.h"

#include "installer/directory_list_box.h"
#include "installer/drive_combo_box.h"
#include "installer/painting.h"
#include "install/installation.h"
#include "platform/paths.h"
#include "windowing/app.h"
#include "windowing/window_text.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace installer {

namespace {

const QColor navy(0, 0, 128);
constexpr char escape = 27;  // the character the Esc key types

// Geometry is only set when it differs: the layout runs inside the paint
// handler, and a same-value move or resize must not ask for another paint.
void set_left(QWidget* widget, int left)
{
    if (widget->x() != left)
        widget->move(left, widget->y());
}

void set_top(QWidget* widget, int top)
{
    if (widget->y() != top)
        widget->move(widget->x(), top);
}

void set_width(QWidget* widget, int width)
{
    if (widget->width() != width)
        widget->resize(width, widget->height());
}

void set_height(QWidget* widget, int height)
{
    if (widget->height() != height)
        widget->resize(widget->width(), height);
}

// A navy field, then one stripe per column, the last one a pixel beyond the
// right edge.
QImage background_of(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return image;  // no pixels to paint
    QPainter canvas(&image);
    canvas.fillRect(0, 0, width, height, navy);
    const int cy = height / 2;
    for (int x = 0; x <= width; ++x) {
        const Column column = installer::column(x, width, height);
        if (column.half_height > 0)
            canvas.fillRect(x, cy - column.half_height + 1, 1, 2 * column.half_height,
                            QColor(column.red, 0, column.blue));
    }
    return image;
}

class InstallerWindow : public install::WindowInterface {
public:
    explicit InstallerWindow(TForm1& form) : form_(form) {}
    void information(const std::string& text) override
    {
        windowing::show_information(QString::fromLocal8Bit(text));
    }
    void close_window() override { form_.close(); }

private:
    TForm1& form_;
};

}  // namespace

TForm1::TForm1(ScreenSize screen_size, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), screen_size_(std::move(screen_size))
{
    setupUi(this);

    // The window font of every control but the caption, whose own font is
    // in its style sheet. Pixel sizes, as designed at 96 pixels per inch.
    setFont(windowing::design_font());
    // The background covers every pixel; nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    using windowing::guarded;
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(DirectoryListBox1, &DirectoryListBox::changed, this, guarded([this] { DirectoryListBox1Change(); }));
    connect(DirectoryListBox1, &QTreeWidget::itemClicked, this, guarded([this] { DriveComboBox1Click(); }));
    connect(DirectoryListBox1, &DirectoryListBox::mouse_down, this, guarded([this] { DirectoryListBox1MouseDown(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(DriveComboBox1, &DriveComboBox::clicked, this, guarded([this] { DriveComboBox1Click(); }));
    connect(DriveComboBox1, &DriveComboBox::changed, this, guarded([this] { DriveComboBox1Change(); }));

    // A change of resolution without a window manager to resize us.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::geometryChanged, this, [this] { update(); });

    qApp->installEventFilter(this);
    Edit1->setFocus();
    FormCreate();
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
}

void TForm1::FormCreate(QPainter* canvas)
{
    const QSize screen = screen_size_ ? screen_size_() : this->screen()->size();
    set_width(this, screen.width());
    set_height(this, screen.height());
    const int w = width();
    const int h = height();
    if (!created_) {
        source_directory_ = platform::paths::current_directory();
        created_ = true;
    }
    lay_out(w, h);
    // At creation the window is not visible yet: painting would leave no trace.
    // The whole window, every time, from the picture made for this size.
    if (canvas) {
        if (background_.size() != QSize(w, h))
            background_ = background_of(w, h);
        canvas->drawImage(0, 0, background_);
    }
}

void TForm1::lay_out(int w, int h)
{
    set_top(this, 0);
    set_left(this, 0);
    set_left(Edit1, w / 2 - Edit1->width() / 2);
    set_top(Edit1, h / 2 - Edit1->height() / 2);
    set_left(Label1, Edit1->x());
    set_top(Label1, Edit1->y() - Label1->height() - 20);
    set_width(Label1, Edit1->width());
    set_width(Button1, (Edit1->width() - 40) / 3);
    set_width(Button2, Button1->width());
    set_width(Button3, Button1->width());
    set_left(Button2, Edit1->x());
    set_left(Button3, Button2->x() + Button2->width() + 20);
    set_left(Button1, Button3->x() + Button3->width() + 20);
    set_left(DirectoryListBox1, Edit1->x() + Edit1->width() + 20);
    set_top(DirectoryListBox1, Edit1->y());
    set_top(DriveComboBox1, DirectoryListBox1->y() + DirectoryListBox1->height() + 20);
    set_left(DriveComboBox1, Edit1->x() + Edit1->width() + 20);
    set_top(Button1, Edit1->y() + Edit1->height() + 20);
    set_top(Button2, Button1->y());
    set_top(Button3, Button1->y());
}

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    FormCreate(&canvas);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (widget && widget->window() == this
            && (key->key() == Qt::Key_Escape || key->text() == QChar(escape))) {
            windowing::run_guarded([this] { FormKeyPress(escape); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::FormKeyPress(char key)
{
    if (key == escape)
        close();
}

void TForm1::Button3Click()
{
    close();
}

void TForm1::Button1Click()
{
    DirectoryListBox1->setVisible(true);
    DriveComboBox1->setVisible(true);
}

void TForm1::DirectoryListBox1Change()
{
    Edit1->setText(QString::fromLocal8Bit(DirectoryListBox1->directory()));
}

void TForm1::DriveComboBox1Click()
{
    DirectoryListBox1->set_drive(DriveComboBox1->drive());
}

void TForm1::DirectoryListBox1MouseDown()
{
    Edit1->setText(QString::fromLocal8Bit(DirectoryListBox1->directory()));
}

void TForm1::Button2Click()
{
    const std::string target = windowing::from_window(Edit1->text());
    InstallerWindow window(*this);
    install::install_package(target, source_directory_, window);
}

void TForm1::DriveComboBox1Change()
{
    DirectoryListBox1->set_drive(DriveComboBox1->drive());
}

}  // namespace installer
