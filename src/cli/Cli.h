// Shared pieces of the command-line tool: exit statuses, argument helpers, command registration.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TLibrary;

enum TExitStatus : int {
    exOk = 0,
    exFailed = 1,    // a test failed or a circuit did not settle
    exUsage = 64,    // bad usage or a bad argument
    exNoInput = 65,  // a library or file that cannot be opened
};

// Thrown by the helpers below; main() prints the message to stderr and exits with the status.
struct TCliError {
    int Status;
    QString Message;
};

// Arguments of one command after the command word. Options are taken out as they are read.
class TCliArgs {
public:
    explicit TCliArgs(QStringList args) : FArgs(std::move(args)) {}
    // Removes "--name VALUE" and returns VALUE (or `def` when absent); usage error without value.
    QString TakeOption(const QString& name, const QString& def = QString());
    // True when "--name" is among the arguments left.
    bool Has(const QString& name) const { return FArgs.contains(name); }
    // Removes a bare flag "--name"; true when it was there.
    bool TakeFlag(const QString& name);
    // What is left; usage error when something still starts with "--".
    QStringList Positional() const;

private:
    QStringList FArgs;
};

// The library folder (with a trailing "/"): --lib DIR, or Lib/ beside the executable.
QString LibFolder(TCliArgs& args);
// Loads the library as the editor does at start-up. Throws TCliError(65) with the library's
// message when it is damaged. Warnings are left in the library's WarningList.
void LoadLibrary(TLibrary& lib, const QString& libFolder);

// --max-runs N: the most runs a circuit gets to settle (default TSettleResult::DefaultMaxRuns).
int MaxRunsOption(TCliArgs& args);

void PrintOut(const QString& line); // stdout, one line, UTF-8
void PrintErr(const QString& line); // stderr, one line, UTF-8

using TCliCommandFn = std::function<int(TCliArgs&)>;
// Registers a command at start-up (one static registrar per command file).
struct TCliCommand {
    TCliCommand(const char* name, const char* usage, TCliCommandFn fn);
};
