/*
 * Keeps the chosen letter apart from the box's index, which has already moved when Qt reports a
 * pick, so listeners to clicked still see the old drive.
 */
#include "installer/drive_combo_box.h"

#include "platform/paths.h"

#include <QStyle>

namespace installer {

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent)
{
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const platform::paths::Drive& drive : platform::paths::drives())
        addItem(icon, QStringLiteral("%1:").arg(QChar(drive.letter)), QChar(drive.letter));

    const char here = platform::paths::drive_letter(platform::paths::current_directory());
    const int index = here ? findData(QChar(here)) : -1;
    // An unlisted drive falls back to the first entry; an empty box stays at -1 and drive_ keeps
    // its default.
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

}  // namespace installer
