// Shared pieces of the command-line tool: exit statuses, argument helpers, command registration.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TLibrary;

enum TExitStatus : int {
    exOk = 0,
    exFailed = 1,   // a test failed or a circuit did not settle
    exUsage = 64,   // bad usage or a bad argument
    exNoInput = 65, // a library or file that cannot be opened
};

// Thrown by the helpers below; main() prints the message to stderr and exits with the status.
struct TCliError {
    int Status;
    QString Message;
};

// One option of a command: "--name" (or "-o") with a value, or a flag when ValueName is empty.
struct TCliOption {
    const char* Name;      // with its dashes: "--lib", "-o"
    const char* ValueName; // "DIR"; nullptr for a flag
    const char* Help;
};

// Arguments of one command after the command word, parsed by QCommandLineParser against the
// command's options: an unknown option or a missing value is a usage error before the command
// runs.
class TCliArgs {
public:
    // `usage` and `description` are only for the help text.
    TCliArgs(const QStringList& args, const std::vector<TCliOption>& options,
             const QString& usage = QString(), const QString& description = QString());
    // The value of "--name VALUE" (or "--name=VALUE"), or `def` when absent.
    QString TakeOption(const QString& name, const QString& def = QString());
    // True when "--name" was given.
    bool Has(const QString& name) const;
    // The same for a flag.
    bool TakeFlag(const QString& name) { return Has(name); }
    // The arguments that are no options, in order.
    QStringList Positional() const;
    // True when the command was given --help (or -h); HelpText() then says how to use it.
    bool HelpAsked() const { return FHelp; }
    QString HelpText() const { return FHelpText; }

private:
    bool FHelp = false;
    QString FHelpText;
    QStringList FGiven; // names of the options given, without dashes
    QMap<QString, QString> FValues;
    QStringList FPositional;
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

// A command's NAME=VALUE arguments (input marker values), checked for their form.
struct TInputAssign {
    QString Name, Value;
};
// Splits "NAME=VALUE" at its last "="; TCliError 64 for an argument without a name or "=".
std::vector<TInputAssign> ParseAssignments(const QStringList& args);

using TCliCommandFn = std::function<int(TCliArgs&)>;
// Registers a command at start-up (one static registrar per command file): its usage line, a
// sentence on what it does, and its options (--help is added to every command).
struct TCliCommand {
    TCliCommand(const char* name, const char* usage, const char* description,
                std::vector<TCliOption> options, TCliCommandFn fn);
};

// The option every command that reads a circuit or the library takes.
inline constexpr TCliOption kLibOption{
    "--lib", "DIR", "The folder holding Lib.xml (default: Lib/ beside the tool)."};
