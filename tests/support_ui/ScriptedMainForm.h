// A main window whose message boxes and file dialogs are answered by the test, in order, and
// recorded. Its own modal dialogs are shown as the window shows them.
#pragma once

#include "shell/Main.h"

#include <QStringList>
#include <deque>
#include <vector>

class TScriptedMainForm : public TMainForm {
public:
    using TMainForm::TMainForm;

    struct TAsked {
        QString Text;
        TMsgIcon Icon;
        int Buttons;
    };
    std::vector<TAsked> Asked;
    std::deque<TMsgResult> Answers;  // message box answers; Cancel / Ok when empty
    std::deque<QString> OpenNames;   // open dialog results; cancelled when empty
    std::deque<QString> SaveNames;   // save dialog results; cancelled when empty
    std::vector<QString> SaveOffers; // folder + file name each save dialog offered

    // The texts of the message boxes asked so far, in order.
    QStringList AskedTexts() const {
        QStringList texts;
        for (const TAsked& a : Asked)
            texts << a.Text;
        return texts;
    }

protected:
    TMsgResult AskMessage(const QString& text, TMsgIcon icon, int buttons) override {
        Asked.push_back({text, icon, buttons});
        if (!Answers.empty()) {
            const TMsgResult r = Answers.front();
            Answers.pop_front();
            return r;
        }
        return (buttons & mbCancel) ? TMsgResult::Cancel : TMsgResult::Ok;
    }
    QString AskOpenFileName() override {
        if (OpenNames.empty()) return {};
        const QString s = OpenNames.front();
        OpenNames.pop_front();
        return s;
    }
    QString AskSaveFileName(const QString& folder, const QString& fileName) override {
        SaveOffers.push_back(folder + fileName);
        if (SaveNames.empty()) return {};
        const QString s = SaveNames.front();
        SaveNames.pop_front();
        return s;
    }
};
