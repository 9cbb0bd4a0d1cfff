#pragma once
// The small window over the tool window while a long run goes on: how much
// of the input has been read, and Cancel. Cancel, Esc and the window's close
// button all ask the run to stop, Enter does nothing; the window stays until
// the run has ended.

#include <QDialog>

#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tool {

class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* owner);

    // `size` -1: not known (a FIFO, a device); the bar then only shows that
    // the run is alive.
    void show_amount(std::int64_t bytes_read, std::int64_t size);

    void reject() override;

    QLabel* amount;
    QProgressBar* bar;
    QPushButton* cancel_button;

signals:
    void cancel_requested();
};

}  // namespace tool
