// Writing a whole file in one step: the bytes go to a temporary file that replaces the old one
// only when all of them were written, so a failed write leaves the file as it was.
#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to `path`; on failure returns false with the error's text in `error` (when given).
bool WriteFileInOneStep(const QString& path, const QByteArray& bytes, QString* error = nullptr);
