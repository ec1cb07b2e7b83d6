// VCD writing: a header of declarations, then `#time` lines each followed by the values that
// changed (`0!` for a scalar, `b1010 "` for a vector, without leading zeros).
#include "verify/Vcd.h"

#include <QIODevice>
#include <QSet>

namespace {

QByteArray Reference(const QString& name) {
    QString r;
    for (QChar c : name)
        r += c.isSpace() ? QLatin1Char('_') : c;
    // A declaration needs some reference, so an empty name becomes a lone underscore.
    if (r.isEmpty()) r = QStringLiteral("_");
    return r.toUtf8();
}

} // namespace

// The lowest digit comes first: 0 gives !, 93 gives ~, and 94 gives !" (remainder 0, then 1).
QByteArray TVcdWriter::Code(size_t index) {
    // Base 94 over the printable characters '!' to '~'.
    QByteArray code;
    do {
        code += char('!' + index % 94);
        index /= 94;
    } while (index > 0);
    return code;
}

TVcdWriter::TVcdWriter(QIODevice& out, const QString& scope, const std::vector<TSignal>& signalList)
    : FOut(out), FSignals(signalList), FLast(signalList.size(), 0) {
    FBuffer += "$version Wirebook $end\n$timescale 1ns $end\n$scope module ";
    FBuffer += Reference(scope);
    FBuffer += " $end\n";
    QSet<QByteArray> used;
    for (size_t i = 0; i < FSignals.size(); ++i) {
        FCodes.push_back(Code(i));
        const QByteArray base = Reference(FSignals[i].Name);
        QByteArray ref = base;
        // Candidates are checked against every reference handed out so far, suffixed ones
        // included: signals A, A, A_2 become A, A_2, A_2_2.
        for (int n = 2; used.contains(ref); ++n)
            ref = base + '_' + QByteArray::number(n);
        used.insert(ref);
        FBuffer +=
            "$var wire " + QByteArray::number(FSignals[i].Bits) + ' ' + FCodes[i] + ' ' + ref;
        if (FSignals[i].Bits > 1)
            FBuffer += " [" + QByteArray::number(FSignals[i].Bits - 1) + ":0]";
        FBuffer += " $end\n";
    }
    // The header is only buffered so far; the device sees it at the first Flush.
    FBuffer += "$upscope $end\n$enddefinitions $end\n";
}

TVcdWriter::~TVcdWriter() {
    Flush();
}

void TVcdWriter::Value(size_t i, uint32_t v) {
    if (FSignals[i].Bits == 1) {
        FBuffer += char('0' + (v & 1u));
    } else {
        FBuffer += 'b';
        // Stops at bit 0, so that the value 0 still gets a digit: b0. A vector needs the blank
        // before its code, a scalar has none.
        int top = 31;
        while (top > 0 && !((v >> top) & 1u))
            --top;
        for (int b = top; b >= 0; --b)
            FBuffer += char('0' + ((v >> b) & 1u));
        FBuffer += ' ';
    }
    FBuffer += FCodes[i];
    FBuffer += '\n';
}

// The time line is written even when no signal changed.
void TVcdWriter::Step(uint64_t time, const uint32_t* values) {
    FBuffer += '#' + QByteArray::number(quint64(time)) + '\n';
    if (!FStarted) {
        FBuffer += "$dumpvars\n";
        for (size_t i = 0; i < FSignals.size(); ++i)
            Value(i, values[i]);
        FBuffer += "$end\n";
        FStarted = true;
    } else {
        for (size_t i = 0; i < FSignals.size(); ++i)
            if (values[i] != FLast[i]) Value(i, values[i]);
    }
    // Every step replaces the whole copy, and the first step dumps without comparing, so the
    // initial zeros never hide a value.
    FLast.assign(values, values + FSignals.size());
    if (FBuffer.size() > (1 << 20)) Flush();
}

bool TVcdWriter::Flush() {
    if (!FBuffer.isEmpty() && !FFailed) {
        // A short write counts as a failure too. Nothing is written after it, and the buffer is
        // still emptied so that it does not grow.
        if (FOut.write(FBuffer) != FBuffer.size()) FFailed = true;
    }
    FBuffer.clear();
    return !FFailed;
}
