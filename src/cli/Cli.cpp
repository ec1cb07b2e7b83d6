#include "cli/Cli.h"

#include "compiler/Settle.h"
#include "library/Lib.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

QString TCliArgs::TakeOption(const QString& name, const QString& def) {
    const int i = FArgs.indexOf(name);
    if (i < 0) return def;
    if (i + 1 >= FArgs.size()) throw TCliError{exUsage, name + " needs a value"};
    const QString v = FArgs.at(i + 1);
    FArgs.remove(i, 2);
    return v;
}

bool TCliArgs::TakeFlag(const QString& name) {
    const int i = FArgs.indexOf(name);
    if (i < 0) return false;
    FArgs.remove(i);
    return true;
}

QStringList TCliArgs::Positional() const {
    for (const QString& a : FArgs)
        if (a.startsWith(QLatin1String("--"))) throw TCliError{exUsage, "unknown option " + a};
    return FArgs;
}

QString LibFolder(TCliArgs& args) {
    QString dir = args.TakeOption(QStringLiteral("--lib"));
    if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath() + QStringLiteral("/Lib");
    dir = QDir::fromNativeSeparators(dir);
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}

void LoadLibrary(TLibrary& lib, const QString& libFolder) {
    if (!lib.Init(libFolder)) throw TCliError{exNoInput, TLibrary::DamagedMessage};
}

int MaxRunsOption(TCliArgs& args) {
    const QString text = args.TakeOption(QStringLiteral("--max-runs"));
    if (text.isEmpty()) return TSettleResult::DefaultMaxRuns;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1)
        throw TCliError{exUsage, QStringLiteral("--max-runs needs a whole number of at least 1, "
                                                "not ") + text};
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
struct TCommandEntry {
    QString Usage;
    TCliCommandFn Fn;
};
std::map<QString, TCommandEntry>& Commands() {
    static std::map<QString, TCommandEntry> commands;
    return commands;
}
} // namespace

TCliCommand::TCliCommand(const char* name, const char* usage, TCliCommandFn fn) {
    Commands()[QString::fromUtf8(name)] = {QString::fromUtf8(usage), std::move(fn)};
}

static void PrintUsage() {
    PrintErr(QStringLiteral("usage: wirebook-cli COMMAND [ARGS]"));
    for (const auto& [name, entry] : Commands())
        PrintErr(QStringLiteral("  wirebook-cli ") + entry.Usage);
}

namespace {
QtMessageHandler PreviousHandler = nullptr;

// Qt warns once when a GUI application starts without XDG_RUNTIME_DIR (as under root or in a
// service) and then uses a folder of its own; the tool's stderr carries only its own messages.
void DropRuntimeDirWarning(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (type == QtWarningMsg &&
        msg.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (PreviousHandler) PreviousHandler(type, context, msg);
}

// Only `render` and `compile` (whose generated bodies show the pin names) draw text, which needs
// a GUI application (on the offscreen platform, which needs no display); every other command runs
// on a core application, without a platform plugin.
bool NeedsGui(int argc, char** argv) {
    return argc > 1 &&
           (std::strcmp(argv[1], "render") == 0 || std::strcmp(argv[1], "compile") == 0);
}
} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (NeedsGui(argc, argv)) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        PreviousHandler = qInstallMessageHandler(DropRuntimeDirWarning);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help")) {
        PrintUsage();
        return args.isEmpty() ? exUsage : exOk;
    }
    const QString cmd = args.takeFirst();
    auto it = Commands().find(cmd);
    if (it == Commands().end()) {
        PrintErr("unknown command " + cmd);
        PrintUsage();
        return exUsage;
    }
    try {
        TCliArgs a(args);
        return it->second.Fn(a);
    } catch (const TCliError& e) {
        PrintErr(e.Message);
        return e.Status;
    }
}
