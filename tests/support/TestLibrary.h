// Builds small component libraries (index plus component files) in temporary folders for tests.
#pragma once

#include "library/LibComponent.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A component class with `inputs` input pins and `outputs` output pins, small pictures and one
// instruction per output; distinct class names give distinct pictures and code.
TLibComponent SampleComponent(const QString& className, int inputs = 2, int outputs = 1);

// A valid 64-character key derived from `seed` (digits and letters only).
QString TestKey(const QString& seed);

// A library folder in a fresh temporary folder.
class TTestLibrary {
public:
    TTestLibrary();
    bool IsValid() const { return FDir.isValid(); }
    // The library folder with a trailing "/".
    QString Path() const { return FPath; }
    // Creates the tab folder and writes "T" + className + ".ga" in it holding `fileKey`.
    bool AddComponentFile(const QString& tab, const QString& className, const QString& fileKey);
    // Writes `bytes` as the index Lib.xml.
    bool WriteIndex(const QByteArray& bytes);
    // Writes raw bytes to a file below the library folder (folders are created).
    bool WriteFile(const QString& relPath, const QByteArray& bytes);

private:
    QTemporaryDir FDir;
    QString FPath;
};
