#include "tool/file_dialog.h"

#include "windowing/native_dialogs.h"

#include <QDir>

namespace tool {

bool FileDialog::execute()
{
    if (windowing::system_file_dialogs()) {
        const auto chosen = windowing::show_system_file_dialog(owner_, mode_ == QFileDialog::AcceptSave, file_name_);
        if (chosen)
            file_name_ = *chosen;
        return chosen.has_value();
    }

    QFileDialog dialog(owner_);
    dialog.setObjectName(name_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode_);
    // A name that does not exist is accepted; the run reports it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The file confirmed last, in its folder; before the first, the current
    // folder rather than wherever another dialog was left.
    if (file_name_.isEmpty())
        dialog.setDirectory(QDir::currentPath());
    else
        dialog.selectFile(file_name_);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    file_name_ = dialog.selectedFiles().front();
    return true;
}

}  // namespace tool
