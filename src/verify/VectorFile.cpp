// Reading a vector file: one pass over the bytes, a line at a time; the column line is matched
// against the circuit's markers first, so that every value is read in its column's width.
#include "verify/VectorFile.h"

#include "document/CrcDoc.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Space, tab, carriage return, vertical tab, form feed: what separates values.
constexpr auto kSpace = [] {
    std::array<bool, 256> t{};
    // The newline is left out because Read has already cut the text into lines.
    for (unsigned char c : {' ', '\t', '\r', '\v', '\f'})
        t[c] = true;
    return t;
}();

bool IsSpace(char c) {
    // char may be signed, and a UTF-8 byte from 0x80 on would then be a negative index.
    return kSpace[static_cast<unsigned char>(c)];
}

// The 32-bit case stands apart because shifting a 32-bit value by 32 is undefined. 8 bits give
// 255.
uint32_t WidthMask(int bits) {
    return bits >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << bits) - 1;
}

QString Token(const char* b, const char* e) {
    return QString::fromUtf8(b, qsizetype(e - b));
}

// Reads hex or binary digits (`shift` 4 or 1), `x` digits and `_` separators; `dontCare` gets
// the bits of the x digits. False on any other character or without a digit.
bool ReadDigits(const char* b, const char* e, int shift, uint64_t* value, uint64_t* dontCare,
                int* digits) {
    uint64_t v = 0, c = 0;
    int n = 0;
    // The largest digit of the base, 15 or 1. It refuses 2 to 9 in binary and is also the group of
    // bits that one x digit leaves open: hex 1x gives value 0x10, dontCare 0x0F and 2 digits.
    const uint64_t all = (uint64_t(1) << shift) - 1;
    for (const char* p = b; p < e; ++p) {
        const char ch = *p;
        // Separators do not count as digits, so a text of underscores alone is refused below.
        if (ch == '_') continue;
        uint64_t d;
        bool x = false;
        if (ch >= '0' && ch <= '9')
            d = uint64_t(ch - '0');
        else if (shift == 4 && ch >= 'a' && ch <= 'f')
            d = uint64_t(ch - 'a' + 10);
        else if (shift == 4 && ch >= 'A' && ch <= 'F')
            d = uint64_t(ch - 'A' + 10);
        else if (ch == 'x' || ch == 'X')
            d = 0, x = true;
        else
            return false;
        if (d > all) return false;
        // Tests the bits about to be shifted out, so leading zeros may go on past 64 bits.
        if (v >> (64 - shift)) return false; // more than 64 bits
        v = (v << shift) | d;
        c = (c << shift) | (x ? all : 0);
        ++n;
    }
    if (n == 0) return false;
    *value = v;
    *dontCare = c;
    *digits = n;
    return true;
}

QString TooLarge(qint64 size) {
    return QStringLiteral("the file has %1 bytes, more than the %2 a vector file may have")
        .arg(size)
        .arg(TVectorFile::MaxBytes);
}

} // namespace

QString TVecError::Text() const {
    return Line > 0 ? QStringLiteral("line %1: %2").arg(Line).arg(Message) : Message;
}

bool TVectorFile::ReadText(const QString& path, QByteArray& text, TVecError* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = {0, QStringLiteral("cannot read %1: %2").arg(path, f.errorString())};
        return false;
    }
    if (f.size() > MaxBytes) {
        *error = {0, TooLarge(f.size())};
        return false;
    }
    text = f.readAll();
    if (text.size() > MaxBytes) { // grown since (a pipe or a file being written)
        *error = {0, TooLarge(text.size())};
        text.clear();
        return false;
    }
    return true;
}

bool TVectorFile::Load(const QString& path, const TCircuitDoc& doc, TVecError* error) {
    QByteArray text;
    return ReadText(path, text, error) && Parse(text, doc, error);
}

// Appends to FColumns in the order of the line. Columns may come in any order and need not name
// every marker; Marker keeps the way back to the circuit's list. On failure the columns read so
// far stay in place, and Read clears them.
bool TVectorFile::ParseHeader(const char* p, const char* end, int line, const TCircuitDoc& doc,
                              TVecError* error) {
    // Marker names, each with the list it is in and its place there; a name given to two
    // markers of one list is marked ambiguous.
    struct TPlace {
        // How many markers of each list carry the name, and below the index of the first one.
        // Names are counted here but judged only when a column uses them, so duplicate names
        // elsewhere in the circuit do no harm.
        int Inputs = 0, Outputs = 0;
        size_t Input = 0, Output = 0;
    };
    QHash<QString, TPlace> places;
    for (size_t i = 0; i < doc.InputList().size(); ++i) {
        TPlace& pl = places[doc.InputList()[i]->Name()];
        if (pl.Inputs++ == 0) pl.Input = i;
    }
    for (size_t i = 0; i < doc.OutputList().size(); ++i) {
        TPlace& pl = places[doc.OutputList()[i]->Name()];
        if (pl.Outputs++ == 0) pl.Output = i;
    }
    auto fail = [&](const QString& m) {
        *error = {line, m};
        return false;
    };
    while (p < end) {
        while (p < end && IsSpace(*p))
            ++p;
        if (p == end) break;
        const char* b = p;
        while (p < end && !IsSpace(*p))
            ++p;
        QString name = Token(b, p);
        int width = -1;
        if (const qsizetype open = name.indexOf(QLatin1Char('[')); open >= 0) {
            bool ok = false;
            // Something must stand before the bracket. For A[8] the bracket is at 1 and the size
            // is 4, so mid takes the one character 8; A[] leaves an empty text, which toInt
            // refuses.
            if (name.endsWith(QLatin1Char(']')) && open > 0)
                width = name.mid(open + 1, name.size() - open - 2).toInt(&ok);
            if (!ok)
                return fail(
                    QStringLiteral("bad column %1 (expected NAME or NAME[WIDTH])").arg(name));
            name.truncate(open);
        }
        const auto it = places.constFind(name);
        if (it == places.constEnd())
            return fail(QStringLiteral("%1 is not an input or an output of the circuit").arg(name));
        if (it->Inputs && it->Outputs)
            return fail(QStringLiteral("%1 names both an input and an output").arg(name));
        if (it->Inputs > 1 || it->Outputs > 1)
            return fail(
                QStringLiteral("%1 names %2 %3")
                    .arg(name)
                    .arg(it->Inputs + it->Outputs)
                    .arg(it->Inputs ? QStringLiteral("inputs") : QStringLiteral("outputs")));
        for (const TVecColumn& c : FColumns)
            if (c.Name == name) return fail(QStringLiteral("%1 is named twice").arg(name));
        TVecColumn col;
        col.Name = name;
        col.Input = it->Inputs > 0;
        col.Marker = col.Input ? it->Input : it->Output;
        const TIOMarker& m =
            col.Input ? *doc.InputList()[col.Marker] : *doc.OutputList()[col.Marker];
        col.Bits = m.Bits();
        // The width in the file is only a check. The column always takes its width from the
        // marker.
        if (width >= 0 && width != col.Bits)
            return fail(QStringLiteral("%1[%2]: the marker %1 has %3 bit%4")
                            .arg(name)
                            .arg(width)
                            .arg(col.Bits)
                            .arg(col.Bits == 1 ? QString() : QStringLiteral("s")));
        FColumns.push_back(col);
    }
    return true;
}

bool TVectorFile::Parse(const QByteArray& text, const TCircuitDoc& doc, TVecError* error) {
    // Window 0 keeps all rows and cells in memory.
    return Read(text, doc, error, 0, nullptr);
}

bool TVectorFile::Check(const QByteArray& text, const TCircuitDoc& doc, TVecError* error) {
    // With a window but no callback, each 65536 rows are parsed, checked and dropped, which bounds
    // the memory used for rows and cells.
    return Read(text, doc, error, 1 << 16, nullptr);
}

void TVectorFile::Windows(const QByteArray& text, const TCircuitDoc& doc, size_t window,
                          const std::function<void()>& each) {
    // The text was checked: nothing fails, and whether the file is sequential is known from all of
    // its rows before the first window runs.
    TVecError ignored;
    // A window of 0 would mean "keep everything" to Read and each would never be called, hence at
    // least 1. The text and the circuit must be those given to Check, because an error found here
    // is dropped.
    Read(text, doc, &ignored, std::max<size_t>(window, 1), &each);
}

// The one parser behind Parse, Check and Windows. Comments and blank lines are skipped, the first
// other line goes to ParseHeader, and each line after that becomes a row whose cells lie next to
// each other in FCells.
bool TVectorFile::Read(const QByteArray& text, const TCircuitDoc& doc, TVecError* error,
                       size_t window, const std::function<void()>* each) {
    FColumns.clear();
    FRows.clear();
    FCells.clear();
    FFirstRow = 0;
    // Windows keeps the answer Check found, so that a callback in the first window already knows
    // of a reset or clock pulse further down.
    if (!each) FSequential = false;
    if (text.size() > MaxBytes) {
        *error = {0, TooLarge(text.size())};
        return false;
    }
    const char* p = text.constData();
    const char* end = p + text.size();
    // Skips a UTF-8 byte order mark. Left in, it would make a first line holding only a comment
    // look like the column line.
    if (end - p >= 3 && uchar(p[0]) == 0xEF && uchar(p[1]) == 0xBB && uchar(p[2]) == 0xBF) p += 3;

    bool header = false;
    int line = 0;
    auto fail = [&](const QString& m) {
        *error = {line, m};
        FColumns.clear();
        FRows.clear();
        FCells.clear();
        return false;
    };
    // A full window (or the last one) to `each`, then out of memory.
    auto nextWindow = [&] {
        // The callback runs before the clearing and before FFirstRow moves on, so rows and cells
        // are valid only during the call. With 5 rows and a window of 2 it sees FirstRow() as 0, 2
        // and 4. The test for empty avoids an extra call when the last window was exactly full.
        if (each && !FRows.empty()) (*each)();
        FFirstRow += FRows.size();
        FRows.clear();
        FCells.clear();
    };
    while (p < end) {
        // Blank and comment lines count too, so that messages give the line as an editor shows it.
        ++line;
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        // The last line may lack its newline.
        if (!eol) eol = end;
        const char* stop = static_cast<const char*>(std::memchr(p, '#', size_t(eol - p)));
        if (!stop) stop = eol;
        const char* lineStart = p;
        // Moved on before the line is parsed, so that each continue below goes to the next line.
        p = eol < end ? eol + 1 : end;
        const char* q = lineStart;
        while (q < stop && IsSpace(*q))
            ++q;
        if (q == stop) continue; // blank or comment

        if (!header) {
            if (!ParseHeader(q, stop, line, doc, error)) {
                FColumns.clear();
                return false;
            }
            header = true;
            // Room for every row at once: no more rows than lines, no more cells than the text
            // holds values (each at least a character and a separator).
            size_t lines = size_t(std::count(p, end, '\n')) + 1;
            if (window) lines = std::min(lines, window);
            FRows.reserve(lines);
            FCells.reserve(std::min(lines * FColumns.size(), size_t(end - p) / 2 + 1));
            continue;
        }

        TVecRow row;
        row.Line = line;
        // Counts from the start of the current window, as FCells is emptied together with FRows.
        row.First = uint32_t(FCells.size());
        size_t col = 0;
        while (q < stop) {
            const char* b = q;
            while (q < stop && !IsSpace(*q))
                ++q;
            const char* e = q;
            // Skipping the blanks after the word makes q == stop mean that it was the last one,
            // which the reset test needs.
            while (q < stop && IsSpace(*q))
                ++q;
            // Only a reset alone on its line counts, though a comment may follow it. Beside other
            // values it is read as a value and refused.
            if (col == 0 && q == stop && e - b == 5 && std::memcmp(b, "reset", 5) == 0) {
                row.Reset = true;
                col = FColumns.size();
                break;
            }
            if (col >= FColumns.size()) {
                // Surplus values are counted but not parsed, so that the message below can give
                // the full number.
                ++col;
                continue;
            }
            const TVecColumn& c = FColumns[col++];
            const uint32_t mask = WidthMask(c.Bits);
            TVecCell cell;
            // The texts of a message, made only when there is one.
            auto value = [&] { return Token(b, e); };
            auto marker = [&] {
                return QStringLiteral("the %1%2 %3")
                    .arg(c.Bits == 1 ? QString()
                                     : QString::number(c.Bits) + QStringLiteral("-bit "))
                    .arg(c.Input ? QStringLiteral("input") : QStringLiteral("output"))
                    .arg(c.Name);
            };
            auto notANumber = [&] {
                return fail(QStringLiteral("%1 is not a value for %2").arg(value(), marker()));
            };
            auto tooWide = [&] {
                return fail(QStringLiteral("%1 does not fit %2").arg(value(), marker()));
            };
            const size_t n = size_t(e - b);
            if (n == 1 && (*b == 'x' || *b == 'X')) {
                if (c.Input)
                    return fail(QStringLiteral("an input needs a value: x for %1").arg(marker()));
                // Base stays decimal and Digits 0; FormatExpected recognises a lone x by Care
                // being 0.
                cell.Care = 0;
            } else if (n == 1 && *b == 'C') {
                // Only a capital C is a pulse; a small c falls through to the decimal branch and
                // is refused.
                if (!c.Input || c.Bits != 1)
                    return fail(QStringLiteral("a clock pulse C needs a 1-bit input, not %1")
                                    .arg(marker()));
                cell.Clock = true;
                cell.Care = 1;
                row.Clock = true;
            } else if (n > 2 && b[0] == '0' &&
                       (b[1] == 'x' || b[1] == 'X' || b[1] == 'b' || b[1] == 'B')) {
                // A bare 0x or 0b is too short for this branch; the decimal one refuses it at its
                // letter.
                const bool hex = b[1] == 'x' || b[1] == 'X';
                uint64_t v = 0, dontCare = 0;
                int digits = 0;
                if (!ReadDigits(b + 2, e, hex ? 4 : 1, &v, &dontCare, &digits)) return notANumber();
                // Bits left of the digits written are zeros, and compared.
                const uint32_t care = mask & ~uint32_t(dontCare);
                // An x digit over a bit of the width leaves care short of mask, which only an
                // output may have.
                if (c.Input && care != mask)
                    return fail(
                        QStringLiteral("an input needs a value: %1 for %2").arg(value(), marker()));
                // The value decides, not the number of digits: for a 4-bit marker 0x0F fits and
                // 0x1F does not.
                if ((v & ~uint64_t(mask)) != 0) return tooWide();
                cell.Value = uint32_t(v);
                cell.Care = care;
                cell.Base = hex ? vbHex : vbBin;
                // Leading zeros can push the count past what uint8_t holds, so it is capped.
                cell.Digits = uint8_t(std::min(digits, 64));
            } else {
                const bool neg = n > 1 && *b == '-';
                const char* d = b + (neg ? 1 : 0);
                uint64_t v = 0;
                if (d == e) return notANumber();
                for (const char* t = d; t < e; ++t) {
                    if (*t < '0' || *t > '9') return notANumber();
                    // At most eleven digits are added up, so v stays far below the 64-bit limit.
                    if (t - d >= 11) return tooWide();
                    v = v * 10 + uint64_t(*t - '0');
                }
                // The number of values of the width, in 64 bits because 32-bit markers give 2^32.
                // For 8 bits it is 256: decimals run from -128 to 255, and -1 is stored as 256 - 1
                // = 255.
                const uint64_t span = uint64_t(mask) + 1;
                if (neg) {
                    if (c.Bits == 1 || v > span / 2) return tooWide();
                    v = (span - v) & mask;
                } else if (v >= span) {
                    return tooWide();
                }
                cell.Value = uint32_t(v);
                cell.Care = mask;
                cell.Negative = neg;
            }
            // From here on Value has no bit set outside Care.
            cell.Value &= cell.Care;
            FCells.push_back(cell);
        }
        if (!row.Reset && col != FColumns.size())
            return fail(QStringLiteral("%1 value%2 for %3 column%4")
                            .arg(col)
                            .arg(col == 1 ? QString() : QStringLiteral("s"))
                            .arg(FColumns.size())
                            .arg(FColumns.size() == 1 ? QString() : QStringLiteral("s")));
        // One such row makes the whole file sequential.
        if (row.Reset || row.Clock) FSequential = true;
        FRows.push_back(row);
        // Never true for window 0, since at least one row has just been added.
        if (FRows.size() == window) nextWindow();
    }
    if (!header) {
        // The error concerns the file as a whole, not its last line. Empty text and text with only
        // comments end here.
        line = 0;
        return fail(QStringLiteral("the file names no columns"));
    }
    // Hands over the rows left from an unfilled window; for Check it just drops them.
    if (window) nextWindow();
    return true;
}

// Digits is a minimum, not a limit: 10 in the form of a four-digit hex cell gives 0x000A, and a
// longer value is shown in full.
QString TVectorFile::Format(uint32_t value, const TVecCell& as, int bits) {
    value &= WidthMask(bits);
    switch (as.Base) {
    case vbHex:
        return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(
                                          std::max(int(as.Digits), 1), QLatin1Char('0'));
    case vbBin:
        return QStringLiteral("0b") + QString::number(value, 2).rightJustified(
                                          std::max(int(as.Digits), 1), QLatin1Char('0'));
    case vbDec:
    default:
        // Signed only when the cell was written negative and the top bit is set: in 8 bits 255
        // shows as 255 - 256 = -1, while 5 stays 5.
        if (as.Negative && bits < 32 && ((value >> (bits - 1)) & 1u))
            return QString::number(int64_t(value) - (int64_t(1) << bits));
        if (as.Negative && bits == 32) return QString::number(int32_t(value));
        return QString::number(value);
    }
}

QString TVectorFile::FormatExpected(const TVecCell& cell, int bits) {
    // Comes first because a pulse cell is decimal with value 0 and would otherwise show as 0.
    if (cell.Clock) return QStringLiteral("C");
    if (cell.Base == vbDec)
        return cell.Care == 0 ? QStringLiteral("x") : Format(cell.Value, cell, bits);
    const int shift = cell.Base == vbHex ? 4 : 1;
    const uint32_t all = (uint32_t(1) << shift) - 1;
    QString s;
    for (int d = cell.Digits - 1; d >= 0; --d) {
        // The lowest bit of digit d. With up to 64 digits it can pass 31, where shifting a 32-bit
        // value is undefined, hence the tests below.
        const int at = d * shift;
        // Bits past the width are never compared: a digit is x when a bit within it is not.
        const uint32_t width = at < bits ? (WidthMask(bits) >> at) & all : 0;
        const uint32_t care = at < 32 ? (cell.Care >> at) & all : 0;
        const uint32_t v = at < 32 ? (cell.Value >> at) & all : 0;
        // For an 8-bit 0x1x, Care is 0xF0 and Value 0x10: the left digit has care equal to width
        // and shows 1, the right one has care 0 against 15 and shows x. A digit wholly past the
        // width has 0 for both and shows 0.
        s += care != width ? QLatin1Char('x') : QLatin1Char("0123456789ABCDEF"[v]);
    }
    return (cell.Base == vbHex ? QStringLiteral("0x") : QStringLiteral("0b")) + s;
}
