/*
 * Computes expected ALU results independently of the circuits, and turns a command-line run of an
 * example into name-to-value maps a test can compare. RunExample builds the arguments, runs the
 * tool and hands its output to ParseListing. Nothing is kept between calls.
 */
#include "ExampleModels.h"

#include "support/TestUtil.h"

#include <gtest/gtest.h>

QString ExamplesDir() {
    return SourceDir() + QStringLiteral("/resources/Projects/");
}

QString ExamplePath(const QString& name) {
    return ExamplesDir() + name + QStringLiteral(".wbk");
}

uint32_t Alu4Result(TAluOp op, uint32_t a, uint32_t b, bool cin) {
    a &= 0xFu;
    b &= 0xFu;
    switch (op) {
    case aluAnd:
        return a & b;
    case aluOr:
        return a | b;
    case aluXor:
        return a ^ b;
    case aluAdd:
        return (a + b + uint32_t(cin)) & 0xFu;
    }
    // Reached only when a caller casts a number above 3 to TAluOp.
    return 0;
}

// Masking first keeps the sum at 31 or less, so the shift leaves just bit 4: 9 + 6 + 1 = 16 gives
// true, 9 + 6 gives false.
bool Alu4Carry(uint32_t a, uint32_t b, bool cin) {
    return (((a & 0xFu) + (b & 0xFu) + uint32_t(cin)) >> 4) != 0;
}

// A refused line returns at once with Ok still false, though the maps may already hold earlier
// markers.
TListing ParseListing(const QString& text) {
    TListing r;
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty() || lines.first() != QLatin1String("Inputs:")) return r;
    bool outputs = false;
    QString last;
    uint32_t bits = 0;
    int bitCount = 0;
    // Checks the marker being left: bits 1, 0, 1 rebuild 5, which must equal its listed value. A
    // marker without bit lines passes.
    auto closeMarker = [&]() -> bool {
        if (last.isEmpty() || bitCount == 0) return true;
        const uint32_t v = (outputs ? r.Outputs : r.Inputs).value(last);
        return v == bits;
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line == QLatin1String("Outputs:")) {
            if (outputs || !closeMarker()) return r;
            outputs = true;
            last.clear();
            continue;
        }
        if (line.startsWith(QLatin1String("  #"))) {
            const QStringList parts = line.mid(3).split(QStringLiteral(" - "));
            bool okIndex = false, okBit = false;
            const int index = parts.value(0).toInt(&okIndex);
            const uint32_t bit = parts.value(1).toUInt(&okBit);
            // Indexes must run 0, 1, 2 without gaps, under a marker of the current section.
            if (parts.size() != 2 || !okIndex || !okBit || bit > 1 || index != bitCount ||
                last.isEmpty())
                return r;
            bits |= bit << index;
            ++bitCount;
            continue;
        }
        if (!closeMarker()) return r;
        // The last dash separates the value, so a name may itself contain " - ".
        const qsizetype dash = line.lastIndexOf(QStringLiteral(" - "));
        bool ok = false;
        const uint32_t value = line.mid(dash + 3).toUInt(&ok);
        if (dash <= 0 || !ok) return r;
        last = line.left(dash);
        bits = 0;
        bitCount = 0;
        (outputs ? r.OutputNames : r.InputNames) << last;
        (outputs ? r.Outputs : r.Inputs).insert(last, value);
    }
    // No line follows the last marker to trigger its check, so it happens here.
    r.Ok = outputs && closeMarker();
    return r;
}

TListing RunExample(const QString& name, const QStringList& assigns, int runs) {
    QStringList args{QStringLiteral("run"), QStringLiteral("--lib"), DefaultLibDir()};
    if (runs != 1) args << QStringLiteral("--runs") << QString::number(runs);
    args << ExamplePath(name) << assigns;
    QString out, err;
    const int status = RunCli(args, &out, &err);
    EXPECT_EQ(status, 0) << name.toStdString() << ": " << err.toStdString();
    TListing listing = ParseListing(out);
    EXPECT_TRUE(listing.Ok) << name.toStdString() << " listing:\n" << out.toStdString();
    return listing;
}
