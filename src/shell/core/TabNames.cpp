/*
 * Returns the title with the lowest free number from 1: with "New 1" and "New 3" taken, "New 2".
 */
#include "shell/core/TabNames.h"

#include <QSet>

QString GenerateNewTabName(const QStringList& captions, const QString& title) {
    const QSet<QString> taken(captions.begin(), captions.end());
    for (qsizetype n = 1;; ++n) {
        const QString name = title + QLatin1Char(' ') + QString::number(n);
        if (!taken.contains(name)) return name;
    }
}
