/*
 * Lets the user pick a clock input and a tick rate. SetChoice fills the input list and selects the
 * entries closest to the current setting, and Choice reads the selection back as a TClockSetting.
 * The rate box is filled once from Rates(), so its row numbers are also indexes into that list.
 */
#include "shell/ClockForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

TClockForm::TClockForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Clock"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FInput = new QComboBox(this);
    FRate = new QComboBox(this);
    // The number is stored beside its label, so Choice never has to parse the text.
    for (double hz : Rates())
        FRate->addItem(RateText(hz), hz);
    form->addRow(QStringLiteral("Clock input:"), FInput);
    form->addRow(QStringLiteral("Rate:"), FRate);
    layout->addLayout(form);
    FNone = new QLabel(QStringLiteral("The circuit has no 1-bit input to tick."), this);
    FNone->setWordWrap(true);
    layout->addWidget(FNone);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

const QList<double>& TClockForm::Rates() {
    // The 0 has to stay last: SetChoice falls back to the last row when no positive rate is asked
    // for.
    static const QList<double> rates = {0.5, 1, 2, 5, 10, 20, 50, 100, 1000, 1e4, 1e5, 1e6, 0};
    return rates;
}

QString TClockForm::RateText(double hz) {
    // For example 0.5 reads "0.5 Hz" and 1e5 reads "100 kHz".
    if (hz <= 0) return QStringLiteral("As fast as possible");
    if (hz >= 1e6) return QStringLiteral("%1 MHz").arg(hz / 1e6);
    if (hz >= 1e3) return QStringLiteral("%1 kHz").arg(hz / 1e3);
    return QStringLiteral("%1 Hz").arg(hz);
}

void TClockForm::SetChoice(const QStringList& inputs, const TClockSetting& clock) {
    FInput->clear();
    FInput->addItems(inputs);
    // An unknown marker gives index -1, which is raised to 0, the first input.
    FInput->setCurrentIndex(std::max(0, int(inputs.indexOf(clock.Marker))));
    FNone->setVisible(inputs.isEmpty());
    if (QPushButton* ok = findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok))
        ok->setEnabled(!inputs.isEmpty());
    // The offered rate nearest to the one asked for (by ratio); "as fast as possible" only for 0.
    int best = int(Rates().size()) - 1;
    if (clock.Hz > 0) {
        double bestDist = INFINITY;
        for (int i = 0; i < Rates().size(); ++i)
            if (Rates()[i] > 0) {
                // The logarithm compares ratios: 33 Hz goes to 50 (a factor of 1.52) and not to 20
                // (a factor of 1.65), although 20 is nearer by difference. The 0 entry is skipped
                // above, as it has no logarithm.
                const double d = std::abs(std::log(Rates()[i] / clock.Hz));
                if (d < bestDist) bestDist = d, best = i;
            }
    }
    FRate->setCurrentIndex(best);
}

TClockSetting TClockForm::Choice() const {
    return {FInput->currentText(), FRate->currentData().toDouble()};
}
