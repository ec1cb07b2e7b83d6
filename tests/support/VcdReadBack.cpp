/*
 * Sends a dump through two external converters and parses the text that comes back into a map from
 * time to values. The parser keeps one running set of values and stores a copy of it for each time
 * step, which is what lets a later lookup find unchanged variables too.
 */
#include "VcdReadBack.h"

#include "TestUtil.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool Tool(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.errorString().toStdString()
                      << p.readAllStandardError().toStdString()
                      << " (GTKWave's converters come with the Debian package gtkwave)";
        return false;
    }
    if (out) *out = p.readAllStandardOutput();
    return true;
}

} // namespace

TDump ThroughGtkWave(const QByteArray& vcd, QStringList* vars) {
    QTemporaryDir dir;
    const QString in = dir.path() + "/in.vcd", fst = dir.path() + "/in.fst";
    EXPECT_TRUE(WriteAll(in, vcd));
    QByteArray back;
    if (!Tool("vcd2fst", {in, fst}) || !Tool("fst2vcd", {fst}, &back)) return {};
    QMap<QString, QString> names; // code -> reference
    QMap<QString, uint32_t> now;
    TDump dump;
    bool timed = false;
    uint64_t time = 0;
    for (const QByteArray& raw : back.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith("$var")) {
            const QStringList w = line.split(' ', Qt::SkipEmptyParts);
            // In "$var wire 8 ! bus $end", word 2 is the width, word 3 the code and word 4 the
            // name.
            names[w[3]] = w[4];
            if (vars) *vars << w[4] + (w[2] == "1" ? QString() : "[" + w[2] + "]");
        } else if (line.startsWith('#')) {
            // Changes follow their time mark, so a step is complete only when the next mark
            // arrives. For "#0", "1!", "#5", "0!", the 1 is stored under 0 here, and the 0 under 5
            // after the loop.
            if (timed) dump[time] = now;
            time = line.mid(1).toULongLong();
            timed = true;
        } else if (line.startsWith('b')) {
            const QStringList w = line.split(' ');
            now[names.value(w[1])] = w[0].mid(1).toUInt(nullptr, 2);
        } else if (!line.isEmpty() && (line[0] == '0' || line[0] == '1')) {
            now[names.value(line.mid(1))] = line[0] == '1';
        }
    }
    if (timed) dump[time] = now;
    return dump;
}

QMap<QString, uint32_t> ValuesAt(const TDump& dump, uint64_t time) {
    // upperBound finds the first step after `time`, and the one before it is wanted: with steps 0
    // and 5, time 3 gives step 0 and time 5 gives step 5.
    auto it = dump.upperBound(time);
    if (it == dump.begin()) return {};
    return (--it).value();
}
