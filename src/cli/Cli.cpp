/*
 * Runs the command-line tool: picks a command by its first word, parses the rest against that
 * command's options and returns its status as the exit status. Commands enter a shared table
 * through static TCliCommand objects before main starts, and main only looks them up. Parsing
 * happens in two stages, the tool's own options first and the command's options second. Helpers
 * report failure by throwing TCliError, which main turns into a message on stderr and an exit
 * status.
 */
#include "cli/Cli.h"

#include "compiler/Settle.h"
#include "library/Lib.h"
#include "shell/core/Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace {
// Strips all leading dashes, so "--lib" and "lib" both give "lib" and "-o" gives "o". Options are
// stored and looked up in this form, which lets callers write names with or without dashes.
QString Bare(const QString& name) {
    qsizetype k = 0;
    while (k < name.size() && name.at(k) == QLatin1Char('-'))
        ++k;
    return name.mid(k);
}
} // namespace

// Parses in full before the command runs. A request for help ends the work early, leaving values
// and positional arguments empty, so a caller must check HelpAsked() first.
TCliArgs::TCliArgs(const QStringList& args, const std::vector<TCliOption>& options,
                   const QString& usage, const QString& description) {
    QCommandLineParser parser;
    // "-o" and "--lib" alike are names, never bundles of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(description);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    for (const TCliOption& o : options) {
        const QString name = Bare(QString::fromLatin1(o.Name));
        parser.addOption(o.ValueName ? QCommandLineOption(name, QString::fromUtf8(o.Help),
                                                          QString::fromLatin1(o.ValueName))
                                     : QCommandLineOption(name, QString::fromUtf8(o.Help)));
    }
    // The parser skips the first list entry as the program name, so one is put in front; without
    // it the command's first argument would be lost.
    const bool parsed = parser.parse(QStringList{QStringLiteral("wirebook-cli")} + args);
    // Asked before the parse result is looked at, so --help still works next to an unknown option.
    FHelp = parser.isSet(help);
    if (FHelp) {
        // Qt's text, with the command's own usage line in place of the generic first line.
        QString text = parser.helpText();
        // Everything from the first line break on is kept, so only Qt's usage line is replaced.
        const qsizetype eol = text.indexOf(QLatin1Char('\n'));
        FHelpText = QStringLiteral("Usage: wirebook-cli ") + usage + text.mid(eol);
        return;
    }
    if (!parsed) throw TCliError{exUsage, parser.errorText()};
    for (const TCliOption& o : options) {
        const QString name = Bare(QString::fromLatin1(o.Name));
        if (!parser.isSet(name)) continue;
        FGiven << name;
        // Flags get no entry here and are seen only through Has(). For an option given more than
        // once, value() returns the last one.
        if (o.ValueName) FValues[name] = parser.value(name);
    }
    FPositional = parser.positionalArguments();
}

// Leaves the option in place, so asking twice gives the same answer. An option given with an empty
// value, as in "--lib=", returns that empty text and not the default.
QString TCliArgs::TakeOption(const QString& name, const QString& def) {
    const auto it = FValues.constFind(Bare(name));
    return it == FValues.constEnd() ? def : it.value();
}

bool TCliArgs::Has(const QString& name) const {
    return FGiven.contains(Bare(name));
}

QStringList TCliArgs::Positional() const {
    return FPositional;
}

std::vector<TInputAssign> ParseAssignments(const QStringList& args) {
    std::vector<TInputAssign> assigns;
    for (const QString& a : args) {
        // Splitting at the last "=" lets a name contain one: "A=B=1" sets "A=B" to "1". "=1"
        // (position 0) and "A" (position -1) are refused, while "A=" passes with an empty value.
        const qsizetype eq = a.lastIndexOf(QLatin1Char('='));
        if (eq <= 0) throw TCliError{exUsage, QStringLiteral("expected NAME=VALUE, not ") + a};
        assigns.push_back({a.left(eq), a.mid(eq + 1)});
    }
    return assigns;
}

QString LibFolder(TCliArgs& args) {
    QString dir = args.TakeOption(QStringLiteral("--lib"));
    // An empty --lib value counts as absent too.
    if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath() + QStringLiteral("/Lib");
    dir = QDir::fromNativeSeparators(dir);
    // The slash is added only when missing, so "Lib" and "Lib/" both give "Lib/".
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}

void LoadLibrary(TLibrary& lib, const QString& libFolder) {
    if (!lib.Init(libFolder)) throw TCliError{exNoInput, TLibrary::DamagedMessage};
}

// Absent or empty gives the default. "0", "-3", "2.5" and a number too large for int are all usage
// errors, since toInt reports failure for the last two.
int MaxRunsOption(TCliArgs& args) {
    const QString text = args.TakeOption(QStringLiteral("--max-runs"));
    if (text.isEmpty()) return TSettleResult::DefaultMaxRuns;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1)
        throw TCliError{exUsage, QStringLiteral("--max-runs needs a whole number of at least 1, "
                                                "not ") +
                                     text};
    return n;
}

void PrintOut(const QString& line) {
    const QByteArray b = line.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    std::fputc('\n', stdout);
}

void PrintErr(const QString& line) {
    const QByteArray b = line.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
    std::fputc('\n', stderr);
}

namespace {
// What main needs to run one command: Options drive the parsing, Usage and Description feed the
// help texts, and Fn does the work and returns the exit status.
struct TCommandEntry {
    QString Usage;
    QString Description;
    std::vector<TCliOption> Options;
    TCliCommandFn Fn;
};
// The table is a static inside a function because registrars in other source files run during
// static initialisation, in no fixed order among files; the first one to call this creates it.
// Being a std::map, it also lists the commands sorted by name.
std::map<QString, TCommandEntry>& Commands() {
    static std::map<QString, TCommandEntry> commands;
    return commands;
}

const char* const kToolDescription =
    "Opens, checks, runs, tests and exports Wirebook circuits without a window.";

// The tool's help: how to call it, its commands and its exit statuses.
QStringList ToolHelp() {
    QStringList lines{QStringLiteral("Usage: wirebook-cli [--help | --version] COMMAND [ARGS]"),
                      QString(), QString::fromLatin1(kToolDescription), QString(),
                      QStringLiteral("Commands:")};
    // Names are padded to 8 characters to line up the descriptions; a longer name is not cut but
    // pushes its description to the right.
    for (const auto& [name, entry] : Commands())
        lines << QStringLiteral("  %1  %2").arg(name.leftJustified(8), entry.Description);
    lines << QString() << QStringLiteral("Options:")
          << QStringLiteral("  -h, --help     Show this help; COMMAND --help shows a command's.")
          << QStringLiteral("  -v, --version  Show the version.") << QString()
          << QStringLiteral("Exit status: 0 success; 1 a test failed or a circuit did not settle")
          << QStringLiteral("(check: 1 errors, 2 warnings only); 64 bad usage or a bad argument;")
          << QStringLiteral("65 a file or library that cannot be opened.");
    return lines;
}

// The short reminder after a usage error. It goes to stderr, so that stdout carries no error text
// when it is piped; help that was asked for goes to stdout.
void PrintUsage() {
    PrintErr(QStringLiteral("usage: wirebook-cli COMMAND [ARGS]"));
    for (const auto& [name, entry] : Commands())
        PrintErr(QStringLiteral("  wirebook-cli ") + entry.Usage);
    PrintErr(QStringLiteral("wirebook-cli --help and wirebook-cli COMMAND --help say more."));
}
} // namespace

TCliCommand::TCliCommand(const char* name, const char* usage, const char* description,
                         std::vector<TCliOption> options, TCliCommandFn fn) {
    // Registering a name a second time replaces the earlier entry.
    Commands()[QString::fromUtf8(name)] = {QString::fromUtf8(usage), QString::fromUtf8(description),
                                           std::move(options), std::move(fn)};
}

namespace {
QtMessageHandler PreviousHandler = nullptr;

// Qt warns once when a GUI application starts without XDG_RUNTIME_DIR (as under root or in a
// service) and then uses a folder of its own; the tool's stderr carries only its own messages.
void DropRuntimeDirWarning(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    // Both the type and the start of the text must match; any other message goes on to the handler
    // that was installed before.
    if (type == QtWarningMsg &&
        msg.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (PreviousHandler) PreviousHandler(type, context, msg);
}

// Only `render` and `compile` (whose generated bodies show the pin names) draw text, which needs
// a GUI application (on the offscreen platform, which needs no display); every other command runs
// on a core application, without a platform plugin.
bool NeedsGui(int argc, char** argv) {
    // Reads argv directly, because the kind of application object has to be chosen before one
    // exists, and the parser in main gets its arguments from that object.
    return argc > 1 &&
           (std::strcmp(argv[1], "render") == 0 || std::strcmp(argv[1], "compile") == 0);
}
} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (NeedsGui(argc, argv)) {
        // Has to be set before QGuiApplication is constructed, which is when the platform plugin
        // is chosen. A value already in the environment is kept.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Installed before the application object is created, so that a warning given during its
        // construction is caught as well.
        PreviousHandler = qInstallMessageHandler(DropRuntimeDirWarning);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    app->setApplicationName(QStringLiteral("wirebook-cli"));
    app->setApplicationVersion(QString::fromLatin1(kProductVersion));

    // The tool's own options come before the command word; everything after it is the command's.
    QCommandLineParser parser;
    // Parsing stops at the command word: "-v render" shows the tool's version, while in "render
    // -v" the -v is left for the command. Without this mode the tool would reject each command's
    // options as unknown.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.setApplicationDescription(QString::fromLatin1(kToolDescription));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    parser.addOption(help);
    parser.addOption(version);
    // parse() only reports a failure, whereas process() would end the program itself with a status
    // of its own.
    if (!parser.parse(app->arguments())) {
        PrintErr(parser.errorText());
        PrintUsage();
        return exUsage;
    }
    // Comes before the help test, so the version wins when both are given.
    if (parser.isSet(version)) {
        PrintOut(QStringLiteral("wirebook-cli ") + QString::fromLatin1(kProductVersion));
        return exOk;
    }
    if (parser.isSet(help)) {
        for (const QString& line : ToolHelp())
            PrintOut(line);
        return exOk;
    }
    QStringList args = parser.positionalArguments();
    if (args.isEmpty()) {
        PrintUsage();
        return exUsage;
    }
    // Removes the command word, leaving in args just what belongs to the command.
    const QString cmd = args.takeFirst();
    auto it = Commands().find(cmd);
    if (it == Commands().end()) {
        PrintErr("unknown command " + cmd);
        PrintUsage();
        return exUsage;
    }
    const TCommandEntry& entry = it->second;
    // Covers the argument parsing as well as the command itself, so a TCliError from either one
    // becomes a message and its status.
    try {
        TCliArgs a(args, entry.Options, entry.Usage, entry.Description);
        if (a.HelpAsked()) {
            const QByteArray text = a.HelpText().toUtf8();
            // Written as it is, since PrintOut would add another line break.
            std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
            return exOk;
        }
        return entry.Fn(a);
    } catch (const TCliError& e) {
        PrintErr(e.Message);
        return e.Status;
    }
}
