// libFuzzer harness of the vector file reader, against three shipped examples over the shipped
// library: a half adder and a 4-bit adder (evaluated 64 rows per pass) and a 4-bit counter
// (clocked, row by row). A file that reads is run on its circuit; every row but a reset gives one
// result; written again cell by cell (FormatExpected) it reads back to the same cells, and the
// values a run shows (Format) read back to themselves. A file the 64-row pass evaluates gives the
// same results row by row.
#include "FuzzSupport.h"

#include "verify/VectorFile.h"
#include "verify/VectorTest.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A small bound: a row that never settles costs no more than this many runs.
constexpr int kMaxRuns = 16;

struct TFuzzCircuit {
    std::unique_ptr<TCircuitDoc> Doc;
    std::vector<uint32_t> Inputs; // the input markers' values as opened
};

TFuzzHost* Host = nullptr;
std::vector<TFuzzCircuit>* Circuits = nullptr;

// The circuit as opened: its input markers as they were read (a run leaves them changed).
void Reopen(TFuzzCircuit& c) {
    const auto& inputs = c.Doc->InputList();
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i]->Bits() == 1)
            inputs[i]->SetValue(c.Inputs[i] != 0);
        else
            inputs[i]->SetIntVal(c.Inputs[i]);
    }
}

// The same cell; but "-0" reads as a negative decimal and is written back as 0, unsigned.
bool SameCell(const TVecCell& a, const TVecCell& b) {
    return a.Value == b.Value && a.Care == b.Care && a.Base == b.Base && a.Digits == b.Digits &&
           (a.Negative == b.Negative || (a.Value == 0 && a.Base == vbDec)) && a.Clock == b.Clock;
}

// The column line of a parsed file, with every width written out.
QByteArray HeaderLine(const TVectorFile& file) {
    QByteArray text;
    for (const TVecColumn& col : file.Columns())
        text += col.Name.toUtf8() + '[' + QByteArray::number(col.Bits) + "] ";
    return text + '\n';
}

// 1. Written again with FormatExpected, the file reads back to the same rows and cells.
void CheckWrittenBack(const TVectorFile& file, const TCircuitDoc& doc) {
    QByteArray text = HeaderLine(file);
    for (const TVecRow& row : file.Rows()) {
        if (row.Reset) {
            text += "reset\n";
            continue;
        }
        const TVecCell* cells = file.Cells(row);
        for (size_t c = 0; c < file.Columns().size(); ++c)
            text += TVectorFile::FormatExpected(cells[c], file.Columns()[c].Bits).toUtf8() + ' ';
        text += '\n';
    }
    TVectorFile back;
    TVecError error;
    FuzzCheck(back.Parse(text, doc, &error), "a file written with FormatExpected reads back");
    FuzzCheck(back.Rows().size() == file.Rows().size() && back.Sequential() == file.Sequential(),
              "a file written back has the same rows");
    for (size_t r = 0; r < file.Rows().size(); ++r) {
        const TVecRow &a = file.Rows()[r], &b = back.Rows()[r];
        FuzzCheck(a.Reset == b.Reset && a.Clock == b.Clock, "a row written back is the same kind");
        if (a.Reset) continue;
        for (size_t c = 0; c < file.Columns().size(); ++c)
            FuzzCheck(SameCell(file.Cells(a)[c], back.Cells(b)[c]),
                      "a cell written with FormatExpected reads back the same");
    }
}

// 2. The values of a failing row, written with Format in the bases of its cells, read back to
// themselves.
void CheckFormatted(const TVectorFile& file, const TCircuitDoc& doc, const TVecFailure& f) {
    const TVecCell* cells = file.Cells(file.Rows()[f.Row]);
    QByteArray text = HeaderLine(file);
    for (size_t c = 0; c < file.Columns().size(); ++c) {
        TVecCell as = cells[c];
        as.Clock = false;
        text += TVectorFile::Format(f.Got[c], as, file.Columns()[c].Bits).toUtf8() + ' ';
    }
    TVectorFile back;
    TVecError error;
    FuzzCheck(back.Parse(text, doc, &error), "values written with Format read back");
    FuzzCheck(back.Rows().size() == 1, "one row of values reads back as one row");
    const TVecCell* got = back.Cells(back.Rows()[0]);
    for (size_t c = 0; c < file.Columns().size(); ++c)
        FuzzCheck(got[c].Value == f.Got[c], "a value written with Format reads back the same");
}

bool SameReport(const TVecReport& a, const TVecReport& b) {
    if (a.Passed != b.Passed || a.Failed != b.Failed || a.Failures.size() != b.Failures.size())
        return false;
    for (size_t i = 0; i < a.Failures.size(); ++i) {
        const TVecFailure &x = a.Failures[i], &y = b.Failures[i];
        if (x.Row != y.Row || x.Got != y.Got || x.Failed != y.Failed || x.Settled != y.Settled)
            return false;
    }
    return true;
}

void Exercise(TFuzzCircuit& circuit, const QByteArray& bytes) {
    TCircuitDoc& doc = *circuit.Doc;
    TVectorFile file;
    TVecError error;
    if (!file.Parse(bytes, doc, &error)) {
        FuzzCheck(file.Columns().empty() && file.Rows().empty(),
                  "a file that does not read keeps nothing");
        return;
    }
    FuzzNoteRead();
    CheckWrittenBack(file, doc);

    // 3. The run: one result per row that is not a reset, failures in row order.
    Reopen(circuit);
    const TVecReport report = TVectorTest(doc.Circuit(), doc.Simulation(), file).Run(kMaxRuns);
    size_t results = 0;
    for (const TVecRow& row : file.Rows())
        results += row.Reset ? 0 : 1;
    FuzzCheck(report.Passed + report.Failed == results, "one result per row");
    FuzzCheck(report.Failures.size() == report.Failed, "one failure entry per failed row");
    for (size_t i = 0; i < report.Failures.size(); ++i) {
        const TVecFailure& f = report.Failures[i];
        FuzzCheck(f.Row < file.Rows().size() && (i == 0 || report.Failures[i - 1].Row < f.Row),
                  "failures are rows of the file, in order");
        FuzzCheck(f.Got.size() == file.Columns().size() && f.Failed.size() == file.Columns().size(),
                  "a failure has a value per column");
        TVectorTest::FailureLine(file, f, doc.Circuit());
        if (i < 4) CheckFormatted(file, doc, f);
    }

    // 4. A file evaluated 64 rows per pass gives the same results row by row (a trailing reset
    //    makes it run row by row and changes no result).
    if (!report.Parallel) return;
    QByteArray rowByRow = bytes;
    rowByRow += "\nreset\n";
    TVectorFile sequential;
    FuzzCheck(sequential.Parse(rowByRow, doc, &error) && sequential.Sequential(),
              "a file with a reset row reads");
    Reopen(circuit);
    const TVecReport again = TVectorTest(doc.Circuit(), doc.Simulation(), sequential).Run(kMaxRuns);
    FuzzCheck(!again.Parallel, "a file with a reset runs row by row");
    FuzzCheck(SameReport(report, again), "row by row gives the results of the 64-row pass");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Host = NewLibraryHost(); // lives as long as the process, as the circuits below
    Circuits = new std::vector<TFuzzCircuit>;
    const QString projects = FuzzLibraryDir() + QStringLiteral("../Projects/");
    for (const char* name : {"HalfAdder.wbk", "Adder4.wbk", "Counter4.wbk"}) {
        QFile f(projects + QLatin1String(name));
        TFuzzCircuit c{std::make_unique<TCircuitDoc>(*Host), {}};
        if (!f.open(QIODevice::ReadOnly) ||
            c.Doc->LoadFromBytes(f.readAll()) != TCircuitDoc::TLoadStatus::Ok) {
            std::fprintf(stderr, "cannot load the example %s\n", qPrintable(f.fileName()));
            std::exit(2);
        }
        c.Doc->Build();
        c.Doc->Analize();
        c.Doc->Compile();
        for (const auto& m : c.Doc->InputList())
            c.Inputs.push_back(m->Bits() == 1 ? uint32_t(m->Value()) : m->IntVal());
        Circuits->push_back(std::move(c));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (TFuzzCircuit& c : *Circuits)
        Exercise(c, bytes);
    return 0;
}
