// Run until stable. A run reads, where a loop is cut, what the previous run left, so a loop comes
// to rest only over several runs; it has when a run leaves every cell as it found it, and then
// every later run would too. The outputs are read from the cells, so they rest with them.
#include "compiler/Settle.h"

#include "model/CrcDoc.h"

#include <algorithm>
#include <cstring>

std::vector<uint32_t> TSettler::OutputValues() const {
    std::vector<uint32_t> v;
    v.reserve(FDoc.OutputList().size());
    for (const auto& m : FDoc.OutputList())
        v.push_back(m->Bits() == 1 ? uint32_t(m->Value()) : m->IntVal());
    return v;
}

TSettleResult TSettler::Run(int maxRuns, const std::function<void()>& eachRun) {
    TSettleResult result;
    maxRuns = std::max(maxRuns, 1);
    // 1. Without feedback every cell a run reads was written earlier in the same run or by no
    //    run at all: one run gives the state every further run would give.
    if (!FDoc.ExecCode().ReadsBeforeWrite()) {
        FDoc.Rerun(1, false);
        result.Runs = 1;
        result.Settled = true;
        if (eachRun) eachRun();
        return result;
    }
    // 2. Otherwise run until a run leaves the memory as it found it, noting for every output the
    //    last run that changed it.
    std::vector<uint8_t> before;
    std::vector<uint32_t> outputs = OutputValues();
    std::vector<int> lastChange(outputs.size(), 0);
    for (int run = 1; run <= maxRuns; ++run) {
        const TMemory& memory = FDoc.Memory();
        before.assign(memory.begin(), memory.end());
        FDoc.Rerun(1, false);
        result.Runs = run;
        if (eachRun) eachRun();
        const std::vector<uint32_t> now = OutputValues();
        for (size_t o = 0; o < now.size(); ++o)
            if (now[o] != outputs[o]) lastChange[o] = run;
        outputs = now;
        const TMemory& after = FDoc.Memory();
        if (after.size() == before.size() &&
            std::memcmp(after.data(), before.data(), before.size()) == 0) {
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

QStringList TSettleResult::ChangingNames(const TCircuitDoc& doc) const {
    QStringList names;
    for (size_t o : Changing)
        if (o < doc.OutputList().size()) names << doc.OutputList()[o]->Name();
    return names;
}

QString TSettleResult::Text(const TCircuitDoc& doc) const {
    if (Settled)
        return Runs == 1 ? QStringLiteral("Stable after 1 run")
                         : QStringLiteral("Stable after %1 runs").arg(Runs);
    const QStringList names = ChangingNames(doc);
    const QString what = names.isEmpty()
                             ? QStringLiteral("inner cells kept changing")
                             : names.join(QStringLiteral(", ")) + QStringLiteral(" kept changing");
    return QStringLiteral("Did not settle after %1 runs: %2").arg(Runs).arg(what);
}
