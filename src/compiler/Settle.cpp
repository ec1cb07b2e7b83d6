// Run until stable. A run reads, where a loop is cut, what the previous run left, so a loop comes
// to rest only over several runs; it has when a run leaves every cell as it found it, and then
// every later run would too. The outputs are read from the cells, so they rest with them.
#include "compiler/Settle.h"
#include "compiler/Simulation.h"

#include "model/Circuit.h"

#include <algorithm>
#include <chrono>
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
    std::vector<uint32_t> outputs = Outputs();
    std::vector<int> lastChange(outputs.size(), 0);
    auto afterRun = [&](int run) {
        result.Runs = run;
        if (eachRun) eachRun();
        for (size_t o = 0; o < outputs.size(); ++o) {
            const uint32_t now = Output(o);
            if (now != outputs[o]) lastChange[o] = run, outputs[o] = now;
        }
    };
    const bool blocksUsable = FProgram->Blocks().Usable();
    TSettleMode way = FMode == TSettleMode::Auto ? AutoWay() : FMode;
    if (way == TSettleMode::BlockPasses && !blocksUsable) way = TSettleMode::ChangePasses;
    // A change or block pass that knows nothing of the memory runs everything, as it does after a
    // switch of ways: Auto times the settles that start warm, what the way costs once kept to.
    const bool blocks = way == TSettleMode::BlockPasses;
    const bool cold = blocks ? !FBlockDueKnown : way == TSettleMode::ChangePasses && !FDueKnown;
    const auto start = std::chrono::steady_clock::now();
    if (way == TSettleMode::WholePasses) {
        result.Settled = WholePassSettle(maxRuns, afterRun);
    } else {
        for (int run = 1; run <= maxRuns && !result.Settled; ++run) {
            result.Settled = blocks ? BlockPass() : ChangePass();
            afterRun(run);
        }
    }
    if (FMode == TSettleMode::Auto && !cold) {
        const auto took = std::chrono::steady_clock::now() - start;
        const double ns =
            double(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count());
        double& mean = FNs[size_t(way) - 1];
        mean = mean == 0 ? ns : 0.75 * mean + 0.25 * ns;
    }
    // 3. An oscillation names the outputs that kept changing.
    if (!result.Settled)
        for (size_t o = 0; o < lastChange.size(); ++o)
            if (lastChange[o] > maxRuns / 2) result.Changing.push_back(o);
    return result;
}

TSimulation::TSettleMode TSimulation::AutoWay() {
    // The ways this program can settle: whole passes, change passes and, where its blocks are
    // usable, block passes. Each is measured once first; then the way whose settles have been
    // fastest is kept until another is clearly faster (a switch costs a pass that runs
    // everything), and three settles in 32 try another, in turn, as the circuit's activity may
    // have changed.
    TSettleMode ways[3] = {TSettleMode::ChangePasses, TSettleMode::BlockPasses,
                           TSettleMode::WholePasses};
    const size_t count = FProgram->Blocks().Usable() ? 3 : 2;
    if (count == 2) ways[1] = TSettleMode::WholePasses;
    auto ns = [&](TSettleMode w) { return FNs[size_t(w) - 1]; };
    for (size_t i = 0; i < count; ++i)
        if (ns(ways[i]) == 0) return ways[i];
    TSettleMode best = FWay;
    if (std::find(ways, ways + count, best) == ways + count) best = ways[0];
    for (size_t i = 0; i < count; ++i)
        if (ns(ways[i]) < 0.9 * ns(best)) best = ways[i];
    FWay = best;
    if (++FSettles % 32 < 3) {
        // Another way, in turn, for three settles: the first, after the switch, is not timed, and
        // the two halves of a clock's tick differ.
        const size_t at = size_t(std::find(ways, ways + count, FWay) - ways);
        const TSettleMode other = ways[(at + 1 + (FSettles / 32) % (count - 1)) % count];
        // A way more than twice as slow is tried a quarter as often.
        if (ns(other) <= 2 * ns(FWay) || (FSettles / 32) % 8 < 2) return other;
    }
    return FWay;
}

bool TSimulation::WholePassSettle(int maxRuns, const std::function<void(int)>& afterRun) {
    for (int run = 1; run <= maxRuns; ++run) {
        FBefore.assign(FMemory.begin(), FMemory.end());
        Pass();
        afterRun(run);
        if (std::memcmp(FMemory.data(), FBefore.data(), FBefore.size()) == 0) return true;
    }
    return false;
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
