// The class-name rule of new components and the names derived from a class name.
#pragma once

#include <QString>

// True when `name` has at least 2 characters, begins with "T" or "t" and continues with letters
// (of any script), decimal digits "0" to "9" or "_".
bool CheckClassName(const QString& name);

// The class name proposed for a circuit: "T" followed by its document name without blanks.
QString ProposedClassName(const QString& docName);

// The name stored in a component file for a class name: the class name without its first
// character (TAdder gives Adder).
QString ComponentNameOf(const QString& className);
