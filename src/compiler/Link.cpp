// Code linking: copies every component's library code into one code list in evaluation order and
// moves its addresses onto the circuit's memory.
//
// Memory layout: the input cells first (one per input pin of the circuit, see CircuitPins.h),
// then one block per linked component. A component with t traced inputs gets MemoryLen - t cells
// and its local cell e sits at block start + e - t.
//
// Every source pin learns its cell (Addr) before any code is emitted, so an instruction that
// reads a net driven by a component later in the order (a feedback loop) reads that driver's
// cell, which holds its result of the previous run.
//
// Addresses that would fall outside the memory never reach the code list: an operand without a
// cell (an input pin with no wire or an untraced net, a source without a cell, or a local cell
// beyond the memory) reads a constant-false cell, and a result beyond the memory goes to a cell
// that nothing reads. Those two cells are appended after the circuit's cells only when needed.
#include "compiler/CircuitPins.h"
#include "document/CrcDoc.h"
#include "library/Lib.h"

#include <algorithm>

namespace {

// Where a component output pin's cell comes from: no cell, a fixed cell, or the cell of another
// source pin (an input operand or a pass-through), known only once that pin has its own.
struct TSource {
    int64_t Cell = -1;
    PLinkNode Node = nullptr;

    static TSource None() { return {}; }
    static TSource At(int64_t cell) { return {cell, nullptr}; }
    static TSource Of(PLinkNode node) { return {-1, node}; }
};

// A component that takes part in the code, with its place in the memory and in the code list.
struct TPlaced {
    TBaseComponent* Comp;
    const TLibComponent* Lib;
    int64_t Offset; // circuit cell of local cell e: e + Offset
    size_t CodePos; // its first slot in the code list
};

// The source node of the net on input pin `pin` of `comp`, or nil.
PLinkNode InputSource(const TElement& comp, int pin) {
    if (pin < 0 || size_t(pin) >= comp.Input().size()) return nullptr;
    const PLinkNode n = comp.Input()[size_t(pin)];
    return n ? n->Tail : nullptr;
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

class TLinker {
public:
    TLinker(int64_t memLen) : FMemLen(memLen) {}

    int64_t Relocate(uint32_t cell, const TPlaced& p) const {
        const int64_t r = int64_t(cell) + p.Offset;
        return r >= 0 && r < FMemLen ? r : -1;
    }

    // Fills the Addr of every output pin of every placed component.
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
            const PLinkNode src = InputSource(*p.Comp, pin);
            addr = src ? src->Addr : -1;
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
                const PLinkNode s = InputSource(comp, pin);
                return s ? TSource::Of(s) : TSource::None();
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
                const PLinkNode s = InputSource(comp, e.Rb);
                src[j] = s ? TSource::Of(s) : TSource::None();
                set[j] = 1;
            }
        }

        for (size_t j = 0; j < outs.size(); ++j) {
            if (!set[j]) continue;
            if (src[j].Node) {
                // Marked as pending: Addr -2 - k names entry k of FPending.
                outs[j]->Addr = int32_t(-2 - int64_t(FPending.size()));
                FPending.push_back({outs[j], src[j].Node});
            } else {
                outs[j]->Addr = int32_t(src[j].Cell);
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
                    value = FPending[cur].Pin->Addr;
                    break;
                }
                if (state[cur] == onPath) break; // a loop: no cell
                state[cur] = onPath;
                path.push_back(cur);
                const int32_t a = FPending[cur].Target->Addr;
                if (a >= -1) {
                    value = a;
                    break;
                }
                cur = size_t(-2 - int64_t(a));
            }
            for (size_t k : path) {
                FPending[k].Pin->Addr = value;
                state[k] = done;
            }
        }
    }

    struct TPending {
        PLinkNode Pin;
        PLinkNode Target;
    };

    int64_t FMemLen;
    std::vector<TPending> FPending;
    std::vector<TSource> FSrc;
    std::vector<uint8_t> FSet;
    TCellRecord FRecord;
    bool FZeroUsed = false;
    bool FSinkUsed = false;
};

} // namespace

void TCircuitDoc::LinkCode() {
    // A node that linking does not assign has no cell: tracing, which always runs just before,
    // has set every node's Addr to -1 on its pass over all nodes.

    // 1. Input cells: input pin k owns cell k (a 1-bit marker without a wire keeps its cell).
    int32_t inputCells = 0;
    ForEachCircuitPin(FInputList, TPinSide::Inputs, [&inputCells](const TCircuitPin& pin) {
        if (pin.Node) pin.Node->Addr = pin.Index;
        inputCells = pin.Index + 1;
    });
    FInputCount = inputCells;

    // 2. Blocks in evaluation order.
    const TLibComponentCollection& reg = Lib().RegComponents();
    std::vector<TPlaced> placed;
    placed.reserve(FComponentListSort.size());
    int64_t base = FInputCount, consumed = 0, memLen = FInputCount;
    size_t codeLen = 0;
    for (TBaseComponent* c : FComponentListSort) {
        if (c->LibID() < 0 || size_t(c->LibID()) >= reg.size()) continue;
        const TLibComponent& lib = reg[size_t(c->LibID())];
        if (lib.MemoryLen <= 0) continue; // adds no code and no cells
        int64_t traced = 0;
        for (PLinkNode n : c->Input())
            if (n && n->Tail) ++traced;
        consumed += traced;
        memLen += lib.MemoryLen;
        placed.push_back({c, &lib, base - consumed, codeLen});
        base += lib.MemoryLen;
        codeLen += lib.Code.size();
    }
    FLinkTooLarge = memLen > MaxMemoryCells;
    if (FLinkTooLarge) {
        placed.clear();
        memLen = FInputCount;
        codeLen = 0;
    }

    // 3. Cells of the component outputs, before any code.
    TLinker linker(memLen);
    linker.AssignOutputCells(placed);

    // 4. The code.
    FCode.assign(codeLen, TCodeRec{});
    for (const TPlaced& p : placed) {
        TCodeRec* slot = FCode.data() + p.CodePos;
        for (const TCodeRec& c : p.Lib->Code) {
            slot->I1 = linker.Operand(c.I1, c.I1b, p);
            slot->I2 = linker.Operand(c.I2, c.I2b, p);
            slot->Op = c.Op;
            slot->R = linker.Result(c.R, p);
            ++slot;
        }
    }

    // 5. The program: the execution form and where the markers' pins are. The memory keeps the
    //    values of the cells that remain; new cells start at 0.
    const size_t extra = linker.SinkUsed() ? 2 : linker.ZeroUsed() ? 1 : 0;
    const size_t cells = size_t(memLen) + extra;
    TExecCode exec;
    exec.Build(FCode, cells);
    std::vector<TProgram::TPinCells> inputs, outputs;
    inputs.reserve(FInputList.size());
    for (const auto& m : FInputList) {
        TProgram::TPinCells& pins = inputs.emplace_back();
        if (m->Bits() == 1)
            pins.push_back(m->MainNode() ? m->MainNode()->Addr : -1);
        else
            for (int i = 0; i < m->Bits(); ++i)
                pins.push_back(size_t(i) < m->Input().size() && m->Input()[size_t(i)]
                                   ? m->Input()[size_t(i)]->Addr
                                   : -1);
    }
    outputs.reserve(FOutputList.size());
    auto sourceCell = [](PLinkNode pin) { return pin && pin->Tail ? pin->Tail->Addr : -1; };
    for (const auto& m : FOutputList) {
        TProgram::TPinCells& pins = outputs.emplace_back();
        if (m->Bits() == 1)
            pins.push_back(sourceCell(m->MainNode()));
        else
            for (size_t i = 0; i < m->Output().size() && i < 32; ++i)
                pins.push_back(sourceCell(m->Output()[i]));
    }
    FSim.Load(std::make_shared<const TProgram>(std::move(exec), cells,
                                               extra > 0 ? int32_t(memLen) : -1, std::move(inputs),
                                               std::move(outputs)));
}
