/*
 * Tests class names character by character and derives proposed and stored names by plain string
 * edits.
 */
#include "authoring/ClassName.h"

bool CheckClassName(const QString& name) {
    if (name.size() < 2) return false;
    if (name.at(0).toUpper() != QLatin1Char('T')) return false;
    for (qsizetype i = 1; i < name.size(); ++i) {
        const QChar ch = name.at(i);
        const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        if (!ch.isLetter() && !digit && ch != QLatin1Char('_')) return false;
    }
    return true;
}

// "Half Adder" gives "THalfAdder"; an empty document name gives "T", which CheckClassName refuses
// as too short.
QString ProposedClassName(const QString& docName) {
    QString name = docName;
    name.remove(QLatin1Char(' '));
    return QLatin1Char('T') + name;
}

QString ComponentNameOf(const QString& className) {
    return className.mid(1);
}
