// Test vectors: a plain-text table of input values and expected output values, read against the
// markers of a circuit. A `#` starts a comment; the first line names the columns (input and
// output markers, optionally with their width, `A[8]`); every further line gives one value per
// column, or holds only `reset`. Values are decimal (multi-bit ones may be negative), `0x` hex or
// `0b` binary; outputs may be `x`, or have `x` digits, for bits that are not compared; a 1-bit
// input may be `C`, a clock pulse.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class TCircuitDoc;

enum TVecBase : uint8_t { vbDec, vbHex, vbBin };

struct TVecColumn {
    QString Name;
    bool Input = false;
    size_t Marker = 0; // index in the circuit's input or output list
    int Bits = 1;
};

struct TVecCell {
    uint32_t Value = 0;    // the value, within the marker's width (outputs: the compared bits)
    uint32_t Care = 0;     // outputs: the bits compared; inputs: every bit of the width
    TVecBase Base = vbDec; // as written, for showing values the same way
    uint8_t Digits = 0;    // hex or binary digits as written
    bool Negative = false; // a negative decimal
    bool Clock = false;    // `C` on a 1-bit input
};

struct TVecRow {
    int32_t Line = 0;   // in the file, from 1
    uint32_t First = 0; // its first cell in the file's cell list
    bool Reset = false; // a `reset` line, without cells
    bool Clock = false; // a cell of the row is a clock pulse
};

struct TVecError {
    int Line = 0; // 0: about the file as a whole
    QString Message;
    // "line 7: ..." (or the message alone for the file as a whole).
    QString Text() const;
};

class TVectorFile {
public:
    // Reads a vector file against the markers of `doc`. False with the file's first error, and
    // then nothing of it is kept.
    bool Parse(const QByteArray& text, const TCircuitDoc& doc, TVecError* error);
    bool Load(const QString& path, const TCircuitDoc& doc, TVecError* error);

    // The most bytes a vector file may have: its line numbers are 32-bit. A larger file is refused
    // with its size, before it is read.
    static constexpr qint64 MaxBytes = 0x7FFFFFFF;
    // The bytes of the file at `path`; false with the reason (it cannot be read, or is larger than
    // MaxBytes).
    static bool ReadText(const QString& path, QByteArray& text, TVecError* error);

    // A file too large to hold as cells, read a window of rows at a time. Check reads the whole
    // text as Parse does (false with the same first error) but keeps only the columns and whether
    // the file is sequential. Windows then reads the checked text again: `each` is called with
    // Rows() and Cells() holding the next `window` rows (the last window: the rest), FirstRow()
    // giving the index of the first of them in the file. Rows() is empty after either.
    bool Check(const QByteArray& text, const TCircuitDoc& doc, TVecError* error);
    void Windows(const QByteArray& text, const TCircuitDoc& doc, size_t window,
                 const std::function<void()>& each);
    size_t FirstRow() const { return FFirstRow; }

    const std::vector<TVecColumn>& Columns() const { return FColumns; }
    const std::vector<TVecRow>& Rows() const { return FRows; }
    const TVecCell* Cells(const TVecRow& row) const { return FCells.data() + row.First; }
    // True when a row is a clock pulse or a `reset` line: the rows then run one after the other.
    bool Sequential() const { return FSequential; }

    // `value` of a `bits`-wide column in the form `as` was written in: decimal (signed when it
    // was negative), or hex or binary with at least as many digits.
    static QString Format(uint32_t value, const TVecCell& as, int bits);
    // The expected value as written: hex and binary digits not compared show as x, `x` alone
    // stays x, `C` stays C.
    static QString FormatExpected(const TVecCell& cell, int bits);

private:
    // Parse, Check (`window` set, no `each`) and Windows (both set, over a checked text).
    bool Read(const QByteArray& text, const TCircuitDoc& doc, TVecError* error, size_t window,
              const std::function<void()>* each);
    bool ParseHeader(const char* p, const char* end, int line, const TCircuitDoc& doc,
                     TVecError* error);

    std::vector<TVecColumn> FColumns;
    std::vector<TVecRow> FRows;
    std::vector<TVecCell> FCells;
    bool FSequential = false;
    size_t FFirstRow = 0; // the index in the file of Rows()[0]
};
