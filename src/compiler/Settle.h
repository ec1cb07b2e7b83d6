// Run until stable: runs of the linked code, each from the memory the one before left, until a
// run changes no cell, so that the feedback loops of latches and flip-flops come to rest.
#pragma once

#include <QStringList>
#include <cstdint>
#include <vector>

class TCircuit;

struct TSettleResult {
    static constexpr int DefaultMaxRuns = 1000;

    bool Settled = false;
    // Runs done. A circuit without feedback settles in one run (the next run could change
    // nothing); otherwise the last of these runs changed no cell.
    int Runs = 0;
    // When it did not settle: the output markers (indexes in the output list) whose value changed
    // in the second half of the runs, the ones that kept changing.
    std::vector<size_t> Changing;

    // "Stable after 3 runs", or "Did not settle after 1000 runs: Q, Qn kept changing".
    QString Text(const TCircuit& circuit) const;
    // The names of the outputs that kept changing, in output-list order.
    QStringList ChangingNames(const TCircuit& circuit) const;
};
