/*
 * Formats truth-table rows into a fixed one-mebibyte buffer and hands it to the C stream when the
 * next piece might not fit. The header text is copied in chunks; single rows and batches meet in
 * one routine that reserves room for a whole line first and then appends digits and separators
 * unchecked. Every append moves one shared write position, which only a flush sets back to zero. A
 * refused write sets a flag that is never cleared, so later output is dropped and every later
 * flush returns false.
 */
#include "verify/TableWriter.h"

#include "document/CrcDoc.h"

#include <QSet>
#include <cstring>

namespace {

constexpr size_t kBufferSize = size_t(1) << 20;

// "00" "01" ... "99": two digits per step.
const char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Each refused character has a meaning in a vector file: white space separates columns, # starts a
// comment and [ opens the width.
bool ColumnName(const QString& name) {
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (c.isSpace() || c == QLatin1Char('#') || c == QLatin1Char('[')) return false;
    return true;
}

} // namespace

TTableWriter::TTableWriter(std::FILE* out, bool vectors)
    : FOut(out), FVectors(vectors), FBuffer(kBufferSize) {}

// The stream must still be open here, since the rest of the buffer goes out now. The result is
// lost; a caller that needs it calls Flush first.
TTableWriter::~TTableWriter() {
    Flush();
}

bool TTableWriter::Flush() {
    if (FUsed > 0 && !FFailed && std::fwrite(FBuffer.data(), 1, FUsed, FOut) != FUsed)
        FFailed = true;
    // Emptied after a failure too, so that Text finds room again and its loop ends.
    FUsed = 0;
    if (!FFailed && std::fflush(FOut) != 0) FFailed = true;
    return !FFailed;
}

void TTableWriter::Text(const char* s, size_t n) {
    while (n > 0) {
        if (FUsed == FBuffer.size()) Flush();
        const size_t k = std::min(n, FBuffer.size() - FUsed);
        std::memcpy(FBuffer.data() + FUsed, s, k);
        FUsed += k;
        s += k;
        n -= k;
    }
}

// Takes two digits per division and fills tmp from its right end: 12345 gives 45, then 23, then
// the single digit 1. Ten characters hold the largest value, 4294967295. The caller has already
// reserved the room in FBuffer.
void TTableWriter::Number(uint32_t v) {
    char tmp[10];
    char* p = tmp + sizeof tmp;
    while (v >= 100) {
        const uint32_t r = v % 100;
        v /= 100;
        p -= 2;
        std::memcpy(p, kPairs + 2 * r, 2);
    }
    if (v >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * v, 2);
    } else {
        *--p = char('0' + v);
    }
    const size_t n = size_t(tmp + sizeof tmp - p);
    std::memcpy(FBuffer.data() + FUsed, p, n);
    FUsed += n;
}

bool TTableWriter::Header(const TCircuitDoc& doc, const QString& fileName, QString* error) {
    QStringList ins, outs;
    // Shared by inputs and outputs, so a name used once in each list is refused as well.
    QSet<QString> seen;
    auto column = [&](const TIOMarker& m, QStringList& into) {
        if (!FVectors) {
            into << m.Name();
            return true;
        }
        if (!ColumnName(m.Name()) || seen.contains(m.Name())) {
            *error = QStringLiteral("the marker name \"%1\" cannot be a column of a vector file "
                                    "(empty, with white space, # or [, or given twice)")
                         .arg(m.Name());
            return false;
        }
        seen.insert(m.Name());
        into << (m.Bits() == 1 ? m.Name() : QStringLiteral("%1[%2]").arg(m.Name()).arg(m.Bits()));
        return true;
    };
    for (const auto& m : doc.InputList())
        if (!column(*m, ins)) return false;
    for (const auto& m : doc.OutputList())
        if (!column(*m, outs)) return false;
    QString text;
    if (FVectors) {
        text = QStringLiteral("# %1: every input combination and the outputs it gave, written by "
                              "wirebook-cli table --vectors\n# inputs: %2\n# outputs: %3\n")
                   .arg(fileName, ins.join(QStringLiteral(" ")), outs.join(QStringLiteral(" ")));
        text += (ins + outs).join(QLatin1Char(' ')) + QLatin1Char('\n');
    } else {
        // Without inputs the line starts with the bar itself, as Values does for the rows.
        text =
            ins.isEmpty() ? QStringLiteral("|") : ins.join(QLatin1Char(' ')) + QStringLiteral(" |");
        if (!outs.isEmpty()) text += QLatin1Char(' ') + outs.join(QLatin1Char(' '));
        text += QLatin1Char('\n');
    }
    const QByteArray b = text.toUtf8();
    Text(b.constData(), size_t(b.size()));
    return true;
}

void TTableWriter::Row(const std::vector<uint32_t>& inputs, const std::vector<uint32_t>& outputs,
                       bool unsettled) {
    Values(inputs.data(), inputs.size(), outputs.data(), outputs.size(), unsettled);
}

bool TTableWriter::Rows(const TTruthTable::TRowBatch& b) {
    bool unsettled = false;
    for (int k = 0; k < b.Count; ++k) {
        // A null Settled means that every row of the batch came to rest.
        const bool rested = !b.Settled || b.Settled[k];
        unsettled |= !rested;
        Values(b.In + size_t(k) * b.Inputs, b.Inputs, b.Out + size_t(k) * b.Outputs, b.Outputs,
               !rested);
    }
    return unsettled;
}

void TTableWriter::Values(const uint32_t* inputs, size_t nIn, const uint32_t* outputs, size_t nOut,
                          bool unsettled) {
    // Room for every number, separator and the note, so that the loops below never check.
    Reserve(11 * (nIn + nOut) + 32);
    char* const start = FBuffer.data();
    bool first = true;
    for (size_t i = 0; i < nIn; ++i) {
        if (!first) start[FUsed++] = ' ';
        first = false;
        Number(inputs[i]);
    }
    if (!FVectors) {
        if (!first) start[FUsed++] = ' ';
        start[FUsed++] = '|';
        first = false;
    }
    for (size_t i = 0; i < nOut; ++i) {
        if (!first) start[FUsed++] = ' ';
        first = false;
        // With inputs 1 and 0 and one output the line becomes "1 0 x # did not settle";
        // TVectorFile takes the x as not compared and the note as a comment. The table layout
        // prints the numbers as they are.
        if (unsettled && FVectors)
            start[FUsed++] = 'x';
        else
            Number(outputs[i]);
    }
    if (unsettled && FVectors) {
        static const char note[] = " # did not settle";
        std::memcpy(start + FUsed, note, sizeof note - 1);
        FUsed += sizeof note - 1;
    }
    start[FUsed++] = '\n';
}
