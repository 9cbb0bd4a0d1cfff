#pragma once
// The drives of the drive table, one entry each ("c:", "d:"), starting on
// the drive of the process's current directory.

#include <QComboBox>

namespace installer {

class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    // The selected drive's letter, lower case.
    char drive() const { return drive_; }

signals:
    // A drive was picked; drive() is still the one before the pick.
    void clicked();
    // drive() has changed to the picked drive.
    void changed();

private:
    void pick(int index);

    char drive_ = 'c';
};

}  // namespace installer
