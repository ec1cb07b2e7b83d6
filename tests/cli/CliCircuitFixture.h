// The fixture of the run, check and table command tests: a gate library in a temporary folder,
// circuits built on TCircuitKit and saved there by the document, and the tool run on them.
#pragma once

#include "support/CircuitKit.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class CliCircuitTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString LibDir;

    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        LibDir = Dir.path() + QStringLiteral("/Lib/");
        ASSERT_TRUE(WriteGateLibrary(LibDir));
    }

    // Saves the kit's circuit as `name`.wbk in the temporary folder and returns its path.
    QString Save(TCircuitKit& kit, const QString& name) {
        const QString path = Dir.path() + QLatin1Char('/') + name + QStringLiteral(".wbk");
        QString error;
        EXPECT_TRUE(kit.Doc->SaveToFile(path, &error)) << error.toStdString();
        return path;
    }

    // Runs `wirebook-cli COMMAND --lib LibDir ARGS`.
    int Cli(const QString& command, const QStringList& args, QString* out = nullptr,
            QString* err = nullptr) {
        return RunCli(QStringList{command, QStringLiteral("--lib"), LibDir} + args, out, err);
    }

    static QString Lines(const QStringList& lines) { return lines.join(QLatin1Char('\n')) + '\n'; }
    // The tool's own message: the last line it wrote to stderr (Qt may warn before it).
    static QString Message(const QString& err) {
        return err.trimmed().split(QLatin1Char('\n')).last();
    }
};

// The circuits the command tests share.
// O = A and B.
void MakeAnd(TCircuitKit& k);
// O = A xor B.
void MakeXor(TCircuitKit& k);
// G = And(A, N), N = Not(G), O = N: the output alternates from run to run while A is 1.
void MakeLoop(TCircuitKit& k);
// A 32-bit input In wired pin for pin to a 32-bit output Out.
void MakeBus32(TCircuitKit& k);
