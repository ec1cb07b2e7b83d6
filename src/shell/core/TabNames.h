// Names of new document tabs: "New 1", "New 2", ... filling gaps.
#pragma once

#include <QString>
#include <QStringList>

// `title`, a blank and the smallest n >= 1 such that no caption in `captions` equals the result
// (exact, case-sensitive).
QString GenerateNewTabName(const QStringList& captions, const QString& title);
