// A main window whose message boxes, file dialogs and modal dialogs are answered by the test, over
// a small library in a temporary folder.
#pragma once

#include "support/TestLibrary.h"
#include "support_ui/ScriptedMainForm.h"

#include <QDialog>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class TTestMainForm : public TScriptedMainForm {
public:
    using TScriptedMainForm::TScriptedMainForm;

    std::vector<QDialog*> Shown;        // modal dialogs, in order
    std::vector<QString> ShownCaptions; // their captions when shown

protected:
    int ExecDialog(QDialog& dialog) override {
        Shown.push_back(&dialog);
        ShownCaptions.push_back(dialog.windowTitle());
        return QDialog::Accepted;
    }
};

class ShellTest : public ::testing::Test {
protected:
    QTemporaryDir Temp;
    TTestLibrary LibDir;
    std::unique_ptr<TTestMainForm> Form;

    QString SettingsPath() const { return Temp.path() + QStringLiteral("/Params.ini"); }
    QString TempFile(const QString& name) const { return Temp.path() + QLatin1Char('/') + name; }

    // A library with the tab "Gates" holding And (2 inputs), Or (2 inputs) and Not (1 input).
    void MakeLibrary();
    // Creates the window, shows it and builds its library as the first activation does.
    void StartForm();
    void TearDown() override { Form.reset(); }

    TCircuitDoc& Doc() { return *Form->ActivDoc; }
    int32_t GateId(const QString& className) const;
    // Saves a small circuit (In -> Not -> Out) to `path`, built in a document of the form's
    // library.
    void WriteSampleCircuit(const QString& path);
};
