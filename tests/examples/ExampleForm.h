// The main window (offscreen) over a copy of the shipped library, opening the shipped examples,
// with helpers to set input markers, read output markers and settle a circuit pass by pass.
#pragma once

#include "ExampleModels.h"

#include "shell/ShellFixture.h"
#include "support/TestUtil.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

class ExampleForm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Temp.isValid());
        // A copy: the window may write the library (it never should here, and the test checks).
        const QString lib = Temp.path() + "/Lib/";
        ASSERT_TRUE(QDir().mkpath(lib));
        for (const QString& rel :
             {QStringLiteral("Lib.xml"), QStringLiteral("Gates"), QStringLiteral("Examples")}) {
            const QFileInfo from(DefaultLibDir() + rel);
            if (from.isDir()) {
                QDir().mkpath(lib + rel);
                for (const QString& f : QDir(from.filePath()).entryList(QDir::Files))
                    ASSERT_TRUE(QFile::copy(from.filePath() + "/" + f, lib + rel + "/" + f));
            } else {
                ASSERT_TRUE(QFile::copy(from.filePath(), lib + rel));
            }
        }
        Form = std::make_unique<TTestMainForm>(Temp.path() + "/Params.ini", lib);
        Form->show();
        Form->FormActivate();
        QApplication::processEvents();
        // No library warning was shown.
        ASSERT_TRUE(Form->Shown.empty()) << Form->ShownCaptions.front().toStdString();
    }
    void TearDown() override {
        Form.reset();
        EXPECT_EQ(ReadAll(Temp.path() + "/Lib/Lib.xml"), ReadAll(DefaultLibDir() + "Lib.xml"));
    }

    // Open through the Open command; the opened document becomes the active one.
    TCircuitDoc& Open(const QString& name) {
        Form->OpenNames = {ExamplePath(name)};
        Form->ActOpenExecute();
        EXPECT_TRUE(Form->Asked.empty()) << Form->Asked.front().Text.toStdString();
        return *Form->ActivDoc;
    }
    static TIOMarker* Marker(const std::vector<std::unique_ptr<TIOMarker>>& list,
                             const QString& name) {
        for (const auto& m : list)
            if (m->Name() == name) return m.get();
        ADD_FAILURE() << "no marker " << name.toStdString();
        return nullptr;
    }
    static void Set(TCircuitDoc& doc, const QString& name, uint32_t value) {
        TIOMarker* m = Marker(doc.InputList(), name);
        if (!m) return;
        if (m->Bits() == 1)
            m->SetValue(value != 0);
        else
            m->SetIntVal(value);
    }
    static uint32_t Get(TCircuitDoc& doc, const QString& name) {
        TIOMarker* m = Marker(doc.OutputList(), name);
        if (!m) return ~0u;
        return doc.OutputWord(*m);
    }
    void Run() { Form->ActRun->trigger(); }

    // Runs pass after pass until one leaves every cell as it found it (what Run Until Stable
    // does); the number of passes, or 0 when the cells still change after 100.
    static int Settle(TCircuitDoc& doc) {
        for (int pass = 1; pass <= 100; ++pass) {
            const TMemory before = doc.Memory();
            doc.Rerun(1);
            if (doc.Memory() == before) return pass;
        }
        return 0;
    }
    // Sets one input and settles the circuit.
    static void Step(TCircuitDoc& doc, const QString& name, uint32_t value) {
        Set(doc, name, value);
        ASSERT_GT(Settle(doc), 0) << name.toStdString() << " = " << value << ": never stable";
    }

    QTemporaryDir Temp;
    std::unique_ptr<TTestMainForm> Form;
};
