#include "platform/window_text.h"

#include <QFile>

namespace platform {

std::string from_window(const QString& text) { return QFile::encodeName(text).toStdString(); }

}  // namespace platform
