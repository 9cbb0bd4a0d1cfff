/*
 * Encodes text as Qt does file names, with no round-trip check.
 */
#include "windowing/window_text.h"

#include <QFile>

namespace windowing {

std::string from_window(const QString& text) { return QFile::encodeName(text).toStdString(); }

}  // namespace windowing
