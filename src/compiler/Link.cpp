// Code linking: copies every component's library code into one code list in evaluation order and
// moves its addresses onto the circuit's memory.
//
// Memory layout: the input cells first (one per input pin of the circuit, see CircuitPins.h),
// then one block per linked component. A component with t traced inputs gets MemoryLen - t cells
// and its local cell e sits at block start + e - t.
//
// Every source pin learns its cell before any code is emitted, so an instruction that
// reads a net driven by a component later in the order (a feedback loop) reads that driver's
// cell, which holds its result of the previous run.
//
// Addresses that would fall outside the memory never reach the code list: an operand without a
// cell (an input pin with no wire or an untraced net, a source without a cell, or a local cell
// beyond the memory) reads a constant-false cell, and a result beyond the memory goes to a cell
// that nothing reads. Those two cells are appended after the circuit's cells only when needed.
#include "compiler/CircuitPins.h"
#include "compiler/CompileSteps.h"
#include "library/Lib.h"
#include "model/Circuit.h"

#include <algorithm>

namespace {

// Where a component output pin's cell comes from: no cell, a fixed cell, or the cell of another
// source pin (an input operand or a pass-through), known only once that pin has its own.
struct TSource {
    int64_t Cell = -1;
    int32_t Node = -1; // the number of the source pin node whose cell it takes

    static TSource None() { return {}; }
    static TSource At(int64_t cell) { return {cell, -1}; }
    static TSource Of(int32_t node) { return {-1, node}; }
};

// A component that takes part in the code, with its place in the memory and in the code list.
struct TPlaced {
    const TBaseComponent* Comp;
    const TLibComponent* Lib;
    int64_t Offset; // circuit cell of local cell e: e + Offset
    size_t CodePos; // its first slot in the code list
};

// The number of the source node of the net on input pin `pin` of `comp`, or -1.
int32_t InputSource(const TNets& nets, const TElement& comp, int pin) {
    if (pin < 0 || size_t(pin) >= comp.Input().size()) return -1;
    return nets.SourceNumberOf(comp.Input()[size_t(pin)]);
}

// The local cells a component's register outputs take from its instructions, with the address
// the last instruction naming each of them gave it. One record serves every component in turn.
class TCellRecord {
public:
    void Clear() { FCells.clear(); }
    void Want(uint32_t cell) { FCells.push_back({cell, TSource::None()}); }
    // After the last Want: sorted by cell, each cell once.
    void Seal() {
        std::sort(FCells.begin(), FCells.end(),
                  [](const TEntry& a, const TEntry& b) { return a.Cell < b.Cell; });
        FCells.erase(std::unique(FCells.begin(), FCells.end(),
                                 [](const TEntry& a, const TEntry& b) { return a.Cell == b.Cell; }),
                     FCells.end());
    }
    bool Empty() const { return FCells.empty(); }
    void Note(uint32_t cell, const TSource& src) {
        if (TEntry* e = Find(cell)) e->Src = src;
    }
    TSource Get(uint32_t cell) {
        const TEntry* e = Find(cell);
        return e ? e->Src : TSource::None();
    }

private:
    struct TEntry {
        uint32_t Cell;
        TSource Src;
    };
    TEntry* Find(uint32_t cell) {
        auto it = std::lower_bound(FCells.begin(), FCells.end(), cell,
                                   [](const TEntry& e, uint32_t c) { return e.Cell < c; });
        return it != FCells.end() && it->Cell == cell ? &*it : nullptr;
    }

    std::vector<TEntry> FCells;
};

// Cells by node number: a source pin's cell, -1 for none; while output cells are assigned,
// -2 - k for a pin that takes the cell of pending entry k.
class TLinker {
public:
    TLinker(int64_t memLen, const TNets& nets, std::vector<int32_t>& cells)
        : FMemLen(memLen), FNets(nets), FCells(cells) {}

    int32_t& CellOf(int32_t node) { return FCells[size_t(node)]; }

    int64_t Relocate(uint32_t cell, const TPlaced& p) const {
        const int64_t r = int64_t(cell) + p.Offset;
        return r >= 0 && r < FMemLen ? r : -1;
    }

    // Fills in the cell of every output pin of every placed component.
    void AssignOutputCells(const std::vector<TPlaced>& placed) {
        for (const TPlaced& p : placed)
            DescribeOutputs(p);
        ResolvePending();
    }

    // The cell an operand reads.
    uint32_t Operand(uint32_t cell, int16_t pin, const TPlaced& p) {
        int64_t addr;
        if (pin == -1) {
            addr = Relocate(cell, p);
        } else {
            const int32_t src = InputSource(FNets, *p.Comp, pin);
            addr = src >= 0 ? CellOf(src) : -1;
        }
        if (addr >= 0) return uint32_t(addr);
        FZeroUsed = true;
        return uint32_t(FMemLen); // the constant-false cell
    }

    // The cell a result goes to.
    uint32_t Result(uint32_t cell, const TPlaced& p) {
        const int64_t addr = Relocate(cell, p);
        if (addr >= 0) return uint32_t(addr);
        FSinkUsed = true;
        return uint32_t(FMemLen + 1); // written, never read
    }

    bool ZeroUsed() const { return FZeroUsed; }
    bool SinkUsed() const { return FSinkUsed; }
    // True when an output pin that takes a cell has no number of this numbering.
    bool Unnumbered() const { return FUnnumbered; }

private:
    void DescribeOutputs(const TPlaced& p) {
        const TElement& comp = *p.Comp;
        const TLibComponent& lib = *p.Lib;
        const TLinkCollection& outs = comp.Output();
        const int inputs = int(comp.Input().size());
        // Scratch kept from one component to the next: no allocation per component.
        std::vector<TSource>& src = FSrc;
        std::vector<uint8_t>& set = FSet;
        src.assign(outs.size(), TSource::None());
        set.assign(outs.size(), 0);

        const size_t regs = std::min(lib.RegOutputArray.size(), outs.size());
        TCellRecord& record = FRecord;
        record.Clear();
        for (size_t j = 0; j < regs; ++j) {
            const TRegOutRec& e = lib.RegOutputArray[j];
            if (outs[j] && e.R != -1 && e.Rb == -1) record.Want(uint32_t(e.R));
        }
        record.Seal();

        for (const TCodeRec& c : lib.Code) {
            const int64_t r = Relocate(c.R, p);
            if (c.Rb >= 0 && size_t(c.Rb) < outs.size() && outs[size_t(c.Rb)]) {
                src[size_t(c.Rb)] = TSource::At(r);
                set[size_t(c.Rb)] = 1;
            }
            if (record.Empty()) continue;
            auto operand = [&](uint32_t cell, int16_t pin) {
                if (pin == -1) return TSource::At(Relocate(cell, p));
                const int32_t s = InputSource(FNets, comp, pin);
                return s >= 0 ? TSource::Of(s) : TSource::None();
            };
            record.Note(c.I1, operand(c.I1, c.I1b));
            record.Note(c.I2, operand(c.I2, c.I2b));
            record.Note(c.R, TSource::At(r));
        }

        for (size_t j = 0; j < regs; ++j) {
            const TRegOutRec& e = lib.RegOutputArray[j];
            if (!outs[j] || e.R == -1) continue;
            if (e.Rb == -1) {
                src[j] = record.Get(uint32_t(e.R));
                set[j] = 1;
            } else if (e.Rb >= 0 && e.Rb < inputs) {
                const int32_t s = InputSource(FNets, comp, e.Rb);
                src[j] = s >= 0 ? TSource::Of(s) : TSource::None();
                set[j] = 1;
            }
        }

        for (size_t j = 0; j < outs.size(); ++j) {
            if (!set[j]) continue;
            if (outs[j]->Index >= FCells.size()) { // made after the numbering
                FUnnumbered = true;
                continue;
            }
            const auto pin = int32_t(outs[j]->Index);
            if (src[j].Node >= 0) {
                // Marked as pending: -2 - k names entry k of FPending.
                CellOf(pin) = int32_t(-2 - int64_t(FPending.size()));
                FPending.push_back({pin, src[j].Node});
            } else {
                CellOf(pin) = int32_t(src[j].Cell);
            }
        }
    }

    // Gives every pending pin the cell of the pin it follows. Chains are followed without
    // recursion; a chain that runs into a loop of pass-throughs has no cell.
    void ResolvePending() {
        enum : uint8_t { open, onPath, done };
        std::vector<uint8_t> state(FPending.size(), open);
        std::vector<size_t> path;
        for (size_t i = 0; i < FPending.size(); ++i) {
            if (state[i] == done) continue;
            path.clear();
            int32_t value = -1;
            size_t cur = i;
            for (;;) {
                if (state[cur] == done) {
                    value = CellOf(FPending[cur].Pin);
                    break;
                }
                if (state[cur] == onPath) break; // a loop: no cell
                state[cur] = onPath;
                path.push_back(cur);
                const int32_t a = CellOf(FPending[cur].Target);
                if (a >= -1) {
                    value = a;
                    break;
                }
                cur = size_t(-2 - int64_t(a));
            }
            for (size_t k : path) {
                CellOf(FPending[k].Pin) = value;
                state[k] = done;
            }
        }
    }

    struct TPending { // node numbers
        int32_t Pin;
        int32_t Target;
    };

    int64_t FMemLen;
    const TNets& FNets;
    std::vector<int32_t>& FCells;
    std::vector<TPending> FPending;
    std::vector<TSource> FSrc;
    std::vector<uint8_t> FSet;
    TCellRecord FRecord;
    bool FZeroUsed = false;
    bool FSinkUsed = false;
    bool FUnnumbered = false;
};

} // namespace

TBuild LinkCode(const TCircuit& circuit, const TLibrary& lib, TNets& nets,
                std::vector<const TBaseComponent*> order) {
    TBuild build;
    build.Order = std::move(order);
    // Every node starts without a cell; linking gives one to the source pins.
    std::vector<int32_t> cells(nets.Source.size(), -1);
    auto cellOf = [&cells](const TLinkNode* n) {
        return n && n->Index < cells.size() ? cells[n->Index] : -1;
    };

    // 1. Input cells: input pin k owns cell k (a 1-bit marker without a wire keeps its cell).
    int32_t inputCells = 0;
    ForEachCircuitPin(circuit.InputList, TPinSide::Inputs, [&](const TCircuitPin& pin) {
        if (pin.Node && pin.Node->Index < cells.size()) cells[pin.Node->Index] = pin.Index;
        inputCells = pin.Index + 1;
    });
    build.InputCount = inputCells;

    // 2. Blocks in evaluation order.
    const TLibComponentCollection& reg = lib.RegComponents();
    std::vector<TPlaced> placed;
    placed.reserve(build.Order.size());
    int64_t base = inputCells, consumed = 0, memLen = inputCells;
    size_t codeLen = 0;
    for (const TBaseComponent* c : build.Order) {
        if (c->LibID() < 0 || size_t(c->LibID()) >= reg.size()) continue;
        const TLibComponent& rec = reg[size_t(c->LibID())];
        if (rec.MemoryLen <= 0) continue; // adds no code and no cells
        int64_t traced = 0;
        for (const TLinkNode* n : c->Input())
            if (nets.SourceNumberOf(n) >= 0) ++traced;
        consumed += traced;
        memLen += rec.MemoryLen;
        placed.push_back({c, &rec, base - consumed, codeLen});
        base += rec.MemoryLen;
        codeLen += rec.Code.size();
    }
    build.TooLarge = memLen > MaxMemoryCells;
    if (build.TooLarge) {
        placed.clear();
        memLen = inputCells;
        codeLen = 0;
    }

    // 3. Cells of the component outputs, before any code.
    TLinker linker(memLen, nets, cells);
    linker.AssignOutputCells(placed);
    if (linker.Unnumbered()) {
        TBuild none;
        none.Unnumbered = true;
        return none;
    }

    // 4. The code.
    TCodeList& code = build.Code;
    code.assign(codeLen, TCodeRec{});
    for (const TPlaced& p : placed) {
        TCodeRec* slot = code.data() + p.CodePos;
        for (const TCodeRec& c : p.Lib->Code) {
            slot->I1 = linker.Operand(c.I1, c.I1b, p);
            slot->I2 = linker.Operand(c.I2, c.I2b, p);
            slot->Op = c.Op;
            slot->R = linker.Result(c.R, p);
            ++slot;
        }
    }

    // 5. The program: the execution form, where the markers' pins are, and per node its net's
    //    source and its cell.
    const size_t extra = linker.SinkUsed() ? 2 : linker.ZeroUsed() ? 1 : 0;
    const size_t memCells = size_t(memLen) + extra;
    TExecCode exec;
    exec.Build(code, memCells);
    std::vector<TProgram::TPinCells> inputs, outputs;
    inputs.reserve(circuit.InputList.size());
    for (const auto& m : circuit.InputList) {
        TProgram::TPinCells& pins = inputs.emplace_back();
        if (m->Bits() == 1)
            pins.push_back(cellOf(m->MainNode()));
        else
            for (int i = 0; i < m->Bits(); ++i)
                pins.push_back(size_t(i) < m->Input().size() ? cellOf(m->Input()[size_t(i)]) : -1);
    }
    outputs.reserve(circuit.OutputList.size());
    auto sourceCell = [&](const TLinkNode* pin) {
        const int32_t s = nets.SourceNumberOf(pin);
        return s >= 0 ? cells[size_t(s)] : -1;
    };
    for (const auto& m : circuit.OutputList) {
        TProgram::TPinCells& pins = outputs.emplace_back();
        if (m->Bits() == 1)
            pins.push_back(sourceCell(m->MainNode()));
        else
            for (size_t i = 0; i < m->Output().size() && i < 32; ++i)
                pins.push_back(sourceCell(m->Output()[i]));
    }
    TProgram::TNodeTables tables;
    tables.Source = std::move(nets.Source);
    tables.Cell = std::move(cells);
    build.Program = std::make_shared<const TProgram>(
        std::move(exec), memCells, extra > 0 ? int32_t(memLen) : -1, std::move(inputs),
        std::move(outputs), std::move(tables));
    return build;
}

TBuild Compile(const TCircuit& circuit, const TLibrary& lib) {
    TNets nets = TraceNets(circuit);
    if (nets.Unnumbered) {
        TBuild none;
        none.Unnumbered = true;
        return none;
    }
    std::vector<const TBaseComponent*> order = SortComponents(circuit, nets);
    return LinkCode(circuit, lib, nets, std::move(order));
}
