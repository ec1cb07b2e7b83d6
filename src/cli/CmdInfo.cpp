// `wirebook-cli info FILE.ga`: prints the record of a component file readably: class name, key,
// pins with their rows and ranks, memory length, a code listing and the register outputs.
#include "cli/Cli.h"

#include "library/LibComponent.h"

namespace {

QString Num(int64_t v) {
    return QString::number(v);
}

// opCopy is the highest code looked up by name; a larger one prints as "Op" and its number, so the
// listing goes on past codes without a name.
QString OpText(uint32_t op) {
    return op <= opCopy ? QString::fromLatin1(OpName(op)) : QStringLiteral("Op%1").arg(op);
}

// One line per pin: its row on the body and its rank by row.
void PrintPins(const char* title, const std::vector<int32_t>& rows,
               const std::vector<int32_t>& ranks) {
    // The count and the loop follow the rows; a pin past the end of the ranks prints "-". Rows {3,
    // 5} with ranks {1} give "pin 0: row 3, rank 1" and "pin 1: row 5, rank -".
    PrintOut(QStringLiteral("%1: %2").arg(QLatin1String(title)).arg(rows.size()));
    for (size_t k = 0; k < rows.size(); ++k)
        PrintOut(QStringLiteral("  pin %1: row %2, rank %3")
                     .arg(k)
                     .arg(rows[k])
                     .arg(k < ranks.size() ? Num(ranks[k]) : QStringLiteral("-")));
}

int RunInfo(TCliArgs& args) {
    const QStringList files = args.Positional();
    if (files.size() != 1)
        throw TCliError{exUsage, QStringLiteral("info needs exactly one component file")};
    TLibComponent c;
    QString fileKey, why;
    // Reading comes before the first PrintOut, so a file that fails to read leaves no partial
    // listing.
    if (!ReadComponentFile(files.first(), c, fileKey, &why))
        throw TCliError{exNoInput, QStringLiteral("Error reading component file\n") +
                                       files.first() + QStringLiteral(": ") + why};

    PrintOut(QStringLiteral("Class name: ") + c.ClassName);
    PrintOut(QStringLiteral("Key: ") + fileKey);
    PrintOut(QStringLiteral("Icon: %1 x %2, %3 bytes")
                 .arg(c.CompSmallIco.Width())
                 .arg(c.CompSmallIco.Height())
                 .arg(c.CompSmallIco.Bytes.size()));
    PrintOut(QStringLiteral("Body: %1 x %2, %3 bytes")
                 .arg(c.CompBodyBmp.Width())
                 .arg(c.CompBodyBmp.Height())
                 .arg(c.CompBodyBmp.Bytes.size()));
    PrintPins("Inputs", c.InputPosArray, c.InputIndexArray);
    PrintPins("Outputs", c.OutputPosArray, c.OutputIndexArray);
    PrintOut(QStringLiteral("Memory length: ") + Num(c.MemoryLen));
    // The stored length is printed as it stands, while the listing below runs over the records
    // held, so a difference between the two shows.
    PrintOut(QStringLiteral("Code length: ") + Num(c.CodeLen));
    // I1 I2 Op R / I1b I2b Rb
    for (size_t k = 0; k < c.Code.size(); ++k) {
        const TCodeRec& r = c.Code[k];
        // Each arg call fills the lowest-numbered marker left, so the calls must keep the order of
        // the markers: the operation comes fourth, after both first operands.
        PrintOut(QStringLiteral("  %1: %2 %3 %4 %5 / %6 %7 %8")
                     .arg(k)
                     .arg(r.I1)
                     .arg(r.I2)
                     .arg(OpText(r.Op))
                     .arg(r.R)
                     .arg(r.I1b)
                     .arg(r.I2b)
                     .arg(r.Rb));
    }
    PrintOut(QStringLiteral("Register outputs: ") + Num(int64_t(c.RegOutputArray.size())));
    // The pin number here is the index in the register output array.
    for (size_t j = 0; j < c.RegOutputArray.size(); ++j)
        PrintOut(QStringLiteral("  pin %1: R %2, Rb %3")
                     .arg(j)
                     .arg(c.RegOutputArray[j].R)
                     .arg(c.RegOutputArray[j].Rb));
    return exOk;
}

// No options, not even --lib: the command reads one component file and never loads the library.
const TCliCommand registrar("info", "info FILE.ga",
                            "Prints a component file: pins, memory, code and register outputs.", {},
                            RunInfo);

} // namespace
