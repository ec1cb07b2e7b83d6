// Small helpers for tests: paths of the source tree and the build, file bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// The project's source folder and the folder of the built executables.
QString SourceDir();
QString BinDir();
// The default library shipped with the project (resources/Lib/).
QString DefaultLibDir();

QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& data);

// Runs wirebook-cli with `args`; returns the exit status and fills stdout / stderr.
int RunCli(const QStringList& args, QString* out = nullptr, QString* err = nullptr,
           const QString& workDir = QString());

// GoogleTest shows QString values as text.
void PrintTo(const QString& s, std::ostream* os);
