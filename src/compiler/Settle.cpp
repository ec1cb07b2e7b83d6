// Run until stable. A run reads, where a loop is cut, what the previous run left, so a loop comes
// to rest only over several runs; it has when a run leaves every cell as it found it, and then
// every later run would too. The outputs are read from the cells, so they rest with them.
#include "compiler/Settle.h"
#include "compiler/Simulation.h"

#include "model/Circuit.h"

#include <algorithm>
#include <cstring>

TSettleResult TSimulation::Settle(int maxRuns, const std::function<void()>& eachRun) {
    TSettleResult result;
    maxRuns = std::max(maxRuns, 1);
    // 1. Without feedback every cell a pass reads was written earlier in the same pass or by no
    //    pass at all: one pass gives the state every further pass would give.
    if (!FProgram || !FProgram->ReadsBeforeWrite()) {
        Pass();
        result.Runs = 1;
        result.Settled = true;
        if (eachRun) eachRun();
        return result;
    }
    // 2. Otherwise pass until a pass leaves the memory as it found it, noting for every output
    //    the last pass that changed it.
    TMemory before;
    std::vector<uint32_t> outputs = Outputs();
    std::vector<int> lastChange(outputs.size(), 0);
    for (int run = 1; run <= maxRuns; ++run) {
        before.assign(FMemory.begin(), FMemory.end());
        Pass();
        result.Runs = run;
        if (eachRun) eachRun();
        for (size_t o = 0; o < outputs.size(); ++o) {
            const uint32_t now = Output(o);
            if (now != outputs[o]) lastChange[o] = run, outputs[o] = now;
        }
        if (std::memcmp(FMemory.data(), before.data(), before.size()) == 0) {
            result.Settled = true;
            break;
        }
    }
    // 3. An oscillation names the outputs that kept changing.
    if (!result.Settled)
        for (size_t o = 0; o < lastChange.size(); ++o)
            if (lastChange[o] > maxRuns / 2) result.Changing.push_back(o);
    return result;
}

QStringList TSettleResult::ChangingNames(const TCircuit& circuit) const {
    QStringList names;
    for (size_t o : Changing)
        if (o < circuit.OutputList.size()) names << circuit.OutputList[o]->Name();
    return names;
}

QString TSettleResult::Text(const TCircuit& circuit) const {
    if (Settled)
        return Runs == 1 ? QStringLiteral("Stable after 1 run")
                         : QStringLiteral("Stable after %1 runs").arg(Runs);
    const QStringList names = ChangingNames(circuit);
    const QString what = names.isEmpty()
                             ? QStringLiteral("inner cells kept changing")
                             : names.join(QStringLiteral(", ")) + QStringLiteral(" kept changing");
    return QStringLiteral("Did not settle after %1 runs: %2").arg(Runs).arg(what);
}
