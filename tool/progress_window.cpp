#include "tool/progress_window.h"

#include "display/byte_count.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tool {

namespace {

constexpr int bar_steps = 1000;  // tenths of a per cent: the bar moves on a large file too

}  // namespace

// A title and a close button, which cancels; nothing to minimise or resize.
ProgressWindow::ProgressWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setWindowModality(Qt::WindowModal);
    setFont(owner->font());

    amount = new QLabel(this);
    bar = new QProgressBar(this);
    bar->setRange(0, bar_steps);
    // A plain button: some themes put an icon on a button box's Cancel. Not
    // the default either: Enter, typed on, must not throw a long run away.
    cancel_button = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_button->setAutoDefault(false);
    connect(cancel_button, &QPushButton::clicked, this, &ProgressWindow::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(amount);
    layout->addWidget(bar);
    layout->addLayout(buttons);
    setFixedSize(300, sizeHint().height());
}

void ProgressWindow::show_amount(std::int64_t bytes_read, std::int64_t size)
{
    if (size < 0) {
        bar->setRange(0, 0);
        amount->setText(QString::fromStdString(display::format_bytes(bytes_read) + " read"));
        return;
    }
    const std::int64_t done = size == 0 ? bar_steps : std::min<std::int64_t>(bytes_read * bar_steps / size, bar_steps);
    bar->setValue(static_cast<int>(done));
    amount->setText(QString::fromStdString(display::format_bytes(bytes_read) + " of "
                                           + display::format_bytes(size) + " read"));
}

void ProgressWindow::reject()
{
    if (!cancel_button->isEnabled())
        return;
    cancel_button->setEnabled(false);
    emit cancel_requested();
}

}  // namespace tool
