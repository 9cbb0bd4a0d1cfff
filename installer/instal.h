#pragma once
// The installer's window: full screen, no border, a painted background of
// stripes, the target field with its caption and buttons in the centre, and
// two browse panes to pick the target by mouse.

#include "ui_instal.h"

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

    // At creation (no canvas): layout and capture of the source directory.
    // At every repaint: layout, then the whole background.
    void FormCreate(QPainter* canvas = nullptr);
    void FormKeyPress(char key);
    void Button3Click();
    void Button1Click();
    void DirectoryListBox1Change();
    void DriveComboBox1Click();
    void DirectoryListBox1MouseDown();
    void Button2Click();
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
};

}  // namespace installer
