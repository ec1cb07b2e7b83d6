// Clocked speed on the ITC'99 netlists (shared/itc99, README "Benchmarks"): each D flip-flop a
// positive-edge master-slave pair of Or/Not latches on one clock (as DFlipFlop.wbk), the gates as
// chains of two-input And/Or with Not, linked in the order the compiler links them (drivers
// first, the latches' feedback cut). One tick: random inputs, the clock to 0 and settle, to 1 and
// settle. Side by side, the settle modes of the simulation: whole passes (every run the whole code,
// the memory copied and compared, as before change passes), change passes, the automatic choice
// (the default) and block passes. Reported: ticks per second, runs per tick and the instructions
// change passes ran per tick.
#include "compiler/Program.h"
#include "compiler/Simulation.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <benchmark/benchmark.h>
#include <random>

namespace {
struct TNetlist {
    std::shared_ptr<const TProgram> Program;
    size_t Inputs = 0; // input markers 0 .. Inputs-1, then the clock
    QString Error;
};

TNetlist LoadBench(const QString& name) {
    TNetlist out;
    QFile file(QStringLiteral(WB_ITC99_DIR "/") + name + QStringLiteral(".bench"));
    if (!file.open(QIODevice::ReadOnly)) {
        out.Error = QStringLiteral("cannot read ") + file.fileName();
        return out;
    }
    struct TGate {
        QString Out, Op;
        QStringList Ins;
    };
    QStringList inputs, outputs;
    std::vector<TGate> gates, dffs;
    static const QRegularExpression io(QStringLiteral("^(INPUT|OUTPUT)\\((\\S+)\\)$"));
    static const QRegularExpression gate(QStringLiteral("^(\\S+)\\s*=\\s*(\\w+)\\((.*)\\)$"));
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (auto m = io.match(line); m.hasMatch()) {
            (m.captured(1) == QStringLiteral("INPUT") ? inputs : outputs) << m.captured(2);
        } else if (auto g = gate.match(line); g.hasMatch()) {
            TGate t{g.captured(1), g.captured(2).toUpper(), {}};
            for (const QString& a : g.captured(3).split(QLatin1Char(',')))
                t.Ins << a.trimmed();
            (t.Op == QStringLiteral("DFF") ? dffs : gates).push_back(t);
        }
    }
    // Cells: 0 constant 0, the inputs, the clock, then every net and the latches' inner cells.
    uint32_t next = 0;
    const uint32_t zero = next++;
    QHash<QString, uint32_t> cell;
    std::vector<TProgram::TPinCells> inPins;
    for (const QString& n : inputs) {
        cell[n] = next;
        inPins.push_back({int32_t(next++)});
    }
    const uint32_t clk = next++;
    inPins.push_back({int32_t(clk)});
    for (const TGate& d : dffs)
        cell[d.Out] = next++;
    for (const TGate& g : gates)
        cell[g.Out] = next++;
    TCodeList code;
    auto op = [&](uint32_t o, uint32_t a, uint32_t b, uint32_t r) { code.push_back({a, b, o, r}); };
    // Gates in the order their inputs are ready: inputs and flip-flop outputs first.
    QHash<QString, bool> ready;
    for (const QString& n : inputs)
        ready[n] = true;
    for (const TGate& d : dffs)
        ready[d.Out] = true;
    std::vector<bool> done(gates.size(), false);
    for (bool progress = true; progress;) {
        progress = false;
        for (size_t i = 0; i < gates.size(); ++i) {
            if (done[i]) continue;
            const TGate& g = gates[i];
            bool all = true;
            for (const QString& a : g.Ins)
                all = all && ready.value(a);
            if (!all) continue;
            const uint32_t r = cell[g.Out];
            const bool isAnd = g.Op == QStringLiteral("AND") || g.Op == QStringLiteral("NAND");
            const bool invert = g.Op == QStringLiteral("NAND") || g.Op == QStringLiteral("NOR") ||
                                g.Op == QStringLiteral("NOT");
            // As drawn with two-input gates: every gate output a cell of its own.
            if (g.Ins.size() == 1) {
                op(invert ? opNot : opCopy, cell[g.Ins[0]], cell[g.Ins[0]], r);
            } else {
                uint32_t acc = cell[g.Ins[0]];
                for (qsizetype k = 1; k < g.Ins.size(); ++k) {
                    const bool last = k + 1 == g.Ins.size() && !invert;
                    const uint32_t to = last ? r : next++;
                    op(isAnd ? opAnd : opOr, acc, cell[g.Ins[k]], to);
                    acc = to;
                }
                if (invert) op(opNot, acc, acc, r);
            }
            ready[g.Out] = true;
            done[i] = progress = true;
        }
    }
    // Flip-flops: the master follows D while the clock is 0, the slave copies it while it is 1.
    const uint32_t nclk = next++;
    op(opNot, clk, clk, nclk);
    for (const TGate& d : dffs) {
        const uint32_t D = cell[d.Ins[0]], q = cell[d.Out];
        const uint32_t nd = next++, sm = next++, rm = next++, om1 = next++, qm = next++,
                       om2 = next++, qnm = next++, ss = next++, rs = next++, os1 = next++,
                       os2 = next++, qns = next++;
        op(opNot, D, D, nd);
        op(opAnd, D, nclk, sm);
        op(opAnd, nd, nclk, rm);
        op(opOr, rm, qnm, om1); // qnm of the previous run: the loop is cut here
        op(opNot, om1, om1, qm);
        op(opOr, sm, qm, om2);
        op(opNot, om2, om2, qnm);
        op(opAnd, qm, clk, ss);
        op(opAnd, qnm, clk, rs);
        op(opOr, rs, qns, os1);
        op(opNot, os1, os1, q);
        op(opOr, ss, q, os2);
        op(opNot, os2, os2, qns);
    }
    (void)zero;
    TExecCode exec;
    exec.Build(code, next);
    std::vector<TProgram::TPinCells> outPins;
    for (const QString& n : outputs)
        outPins.push_back({cell.contains(n) ? int32_t(cell[n]) : -1});
    out.Program =
        std::make_shared<const TProgram>(std::move(exec), next, int32_t(zero), inPins, outPins);
    out.Inputs = inputs.size();
    return out;
}

const char* const kDesigns[] = {"b14", "b15", "b17", "b20", "b21", "b22"};

// range(0): the design; range(1): the settle mode (0 whole passes, 1 change passes, 2 auto,
// 3 block passes).
void BM_ClockTicks(benchmark::State& state) {
    const TNetlist net = LoadBench(QString::fromLatin1(kDesigns[state.range(0)]));
    if (!net.Program) {
        state.SkipWithError(qPrintable(net.Error));
        return;
    }
    state.SetLabel(kDesigns[state.range(0)]);
    const TSimulation::TSettleMode modes[] = {
        TSimulation::TSettleMode::WholePasses, TSimulation::TSettleMode::ChangePasses,
        TSimulation::TSettleMode::Auto, TSimulation::TSettleMode::BlockPasses};
    TSimulation sim(net.Program);
    sim.SetSettleMode(modes[state.range(1)]);
    std::mt19937 rng(99);
    int64_t ticks = 0, runs = 0;
    const uint64_t before = sim.InstructionsRun();
    for (auto _ : state) {
        for (size_t i = 0; i < net.Inputs; ++i)
            sim.SetInput(i, rng() & 1u);
        for (uint32_t level : {0u, 1u}) {
            sim.SetInput(net.Inputs, level);
            runs += sim.Settle(1000).Runs;
        }
        ++ticks;
    }
    state.counters["ticks/s"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate);
    state.counters["runs/tick"] = double(runs) / double(std::max<int64_t>(ticks, 1));
    // Instructions run by change passes (whole passes are not counted).
    state.counters["changeops/tick"] =
        double(sim.InstructionsRun() - before) / double(std::max<int64_t>(ticks, 1));
    state.counters["ops"] = double(net.Program->Exec().Size());
}
BENCHMARK(BM_ClockTicks)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
} // namespace
