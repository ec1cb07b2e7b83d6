// What the shipped examples compute, written as plain arithmetic, and the helpers that read the
// tool's IO Results listing and lay out a library the tests may change.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>

// The folder of the shipped example circuits (resources/Projects/).
QString ExamplesDir();
// The path of one shipped example, e.g. ExamplePath("HalfAdder").
QString ExamplePath(const QString& name);

// The operation of one ALU bit and of the 4-bit ALU: Op1 Op0 = 00 and, 01 or, 10 xor, 11 add.
enum TAluOp : uint32_t { aluAnd = 0, aluOr = 1, aluXor = 2, aluAdd = 3 };
// The 4-bit ALU's result Y (bits 0 to 3 of the operation on A and B, plus Cin when adding).
uint32_t Alu4Result(TAluOp op, uint32_t a, uint32_t b, bool cin);
// Its carry out: bit 4 of A + B + Cin over their low four bits, whatever the operation.
bool Alu4Carry(uint32_t a, uint32_t b, bool cin);

// The listing of `wirebook-cli run` split into its sections: top-level "NAME - VALUE" lines by
// name. A multi-bit marker's "  #i - b" lines must agree with its value, else the listing counts
// as unreadable (Ok false).
struct TListing {
    bool Ok = false;
    QStringList InputNames, OutputNames; // in listing order
    QMap<QString, uint32_t> Inputs, Outputs;
};
TListing ParseListing(const QString& text);

// Runs `wirebook-cli run --lib <shipped library> [--runs N] FILE ARGS`; fails the test on a
// non-zero exit status or an unreadable listing.
TListing RunExample(const QString& name, const QStringList& assigns, int runs = 1);
