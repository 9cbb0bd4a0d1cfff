#pragma once
// The tool window's open and save dialogs. Each remembers the file confirmed
// last and proposes it the next time; each execute shows a dialog of its own,
// as the system's file dialogs do, so that nothing typed into a cancelled one
// comes back.

#include <QFileDialog>
#include <QString>

namespace tool {

class FileDialog {
public:
    // `name` names each dialog shown, as tests find it ("OpenDialog1").
    FileDialog(QWidget* owner, const char* name, QFileDialog::AcceptMode mode)
        : owner_(owner), name_(QString::fromLatin1(name)), mode_(mode)
    {
    }

    // Shows the dialog; true when the user confirmed a file, which is then
    // file_name().
    bool execute();

    // The full path of the file confirmed last; empty before the first.
    const QString& file_name() const { return file_name_; }

    const QString& name() const { return name_; }
    QFileDialog::AcceptMode accept_mode() const { return mode_; }

private:
    QWidget* owner_;
    QString name_;
    QFileDialog::AcceptMode mode_;
    QString file_name_;
};

}  // namespace tool
