#include "installer/drive_combo_box.h"

#include "platform/paths.h"

#include <QStyle>

#include <cctype>

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent)
{
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const platform::paths::Drive& drive : platform::paths::drives())
        addItem(icon, QStringLiteral("%1:").arg(QChar(drive.letter)), QChar(drive.letter));

    const std::string here = platform::paths::current_directory();
    const int index = here.size() >= 2 && here[1] == ':'
        ? findData(QChar(static_cast<char>(std::tolower(static_cast<unsigned char>(here[0])))))
        : -1;
    setCurrentIndex(index >= 0 ? index : 0);
    if (currentIndex() >= 0)
        drive_ = currentData().toChar().toLatin1();

    connect(this, &QComboBox::activated, this, &DriveComboBox::pick);
}

void DriveComboBox::pick(int index)
{
    emit clicked();
    const char letter = itemData(index).toChar().toLatin1();
    if (letter == drive_)
        return;
    drive_ = letter;
    emit changed();
}
