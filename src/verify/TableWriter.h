// Writes truth-table rows as text at the speed they are computed: numbers formatted by hand into
// a large buffer that goes out in big blocks. Two layouts: the table ("A B | S C", values in
// decimal) and a vector file that `wirebook-cli test` reads back (a comment, the columns with
// their widths, one line of values per row).
#pragma once

#include "compiler/TruthTable.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <vector>

class TCircuitDoc;

class TTableWriter {
public:
    // Writes to `out`, which stays open; `vectors` picks the vector-file layout.
    TTableWriter(std::FILE* out, bool vectors);
    ~TTableWriter();
    TTableWriter(const TTableWriter&) = delete;
    TTableWriter& operator=(const TTableWriter&) = delete;

    // The header of `doc`'s table. In the vector layout every marker name must be a column name
    // a vector file can hold: not empty, without white space, `#` or `[`, and no name twice.
    // False (nothing written) with `error` naming the first that is not.
    bool Header(const TCircuitDoc& doc, const QString& fileName, QString* error);
    // One row: the input markers' values, then the output markers' values. `unsettled`: the row
    // did not come to rest; the vector layout then writes x for its outputs and says so.
    void Row(const std::vector<uint32_t>& inputs, const std::vector<uint32_t>& outputs,
             bool unsettled = false);
    // Every row of a batch. True when a row of it did not come to rest.
    bool Rows(const TTruthTable::TRowBatch& batch);
    // Writes what is buffered; false when the stream refused it.
    bool Flush();

private:
    void Text(const char* s, size_t n);
    void Values(const uint32_t* inputs, size_t nIn, const uint32_t* outputs, size_t nOut,
                bool unsettled);
    void Number(uint32_t v);
    void Reserve(size_t n) {
        if (FUsed + n > FBuffer.size()) Flush();
    }

    std::FILE* FOut;
    bool FVectors;
    std::vector<char> FBuffer;
    size_t FUsed = 0;
    bool FFailed = false;
};
