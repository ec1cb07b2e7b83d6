// Run > Clock...: which 1-bit input of the document is its clock and how fast it ticks.
#pragma once

#include "shell/core/Settings.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;

class TClockForm : public QDialog {
    Q_OBJECT
public:
    explicit TClockForm(QWidget* parent = nullptr);

    // The rates offered, in ticks a second; 0 is "As fast as possible".
    static const QList<double>& Rates();
    static QString RateText(double hz);

    // Offers `inputs` (the document's 1-bit inputs) with `clock` chosen (the first input when it
    // names none of them; its rate, or the nearest offered).
    void SetChoice(const QStringList& inputs, const TClockSetting& clock);
    TClockSetting Choice() const;

    QComboBox* InputBox() const { return FInput; }
    QComboBox* RateBox() const { return FRate; }

private:
    QComboBox* FInput;
    QComboBox* FRate;
    QLabel* FNone;
};
