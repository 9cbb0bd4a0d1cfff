#pragma once
// The installer's window: full screen, no border, a painted background of
// stripes, the target field with its caption and buttons in the centre, and
// two browse panes to pick the target by mouse.

#include "ui_instal.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <string>

class QPainter;

namespace installer {

// Form1: the design's controls are members (Edit1, Button1, DirectoryListBox1,
// DriveComboBox1, Button2, Button3, Label1).
class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT
public:
    // The size the window fills and centres its controls in: the screen's,
    // unless a test gives its own.
    using ScreenSize = std::function<QSize()>;

    explicit TForm1(ScreenSize screen_size = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // The process's current directory when the window was created, DOS form.
    const std::string& source_directory() const { return source_directory_; }

    // Fills the screen and centres the target field, its caption, the
    // buttons and the browse panes in it. At creation (no canvas) it also
    // takes the folder the installer started in as the package's; at every
    // repaint it paints the background too.
    void FormCreate(QPainter* canvas = nullptr);
    // Esc, wherever the focus is, closes the installer without installing.
    void FormKeyPress(char key);
    // "Exit": closes the installer without installing.
    void Button3Click();
    // "browse": shows the folder list and the drive box beside the target field.
    void Button1Click();
    // A folder opened in the list becomes the target.
    void DirectoryListBox1Change();
    // Opens the drive box's drive in the folder list; a click on an entry of
    // the list comes here too, and finds that drive open already.
    void DriveComboBox1Click();
    // A mouse button down over the folder list makes its open folder the target.
    void DirectoryListBox1MouseDown();
    // "Install": copies the package into the target folder, says in two
    // information messages what to unzip by hand and how it ended, and
    // closes the installer.
    void Button2Click();
    // Another drive picked in the drive box opens in the folder list.
    void DriveComboBox1Change();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Sees every key press of the application before the focused control.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lay_out(int width, int height);

    ScreenSize screen_size_;
    bool created_ = false;
    std::string source_directory_;
    QImage background_;  // the background as last painted, made anew for another size
};

}  // namespace installer
