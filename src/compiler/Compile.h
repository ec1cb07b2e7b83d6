// Building a circuit: nets traced, components ordered, their library code linked into one program.
// Reads the circuit and the library only, so a build never changes what it builds from.
#pragma once

#include "compiler/Code.h"
#include "compiler/Program.h"

#include <memory>
#include <vector>

class TBaseComponent;
class TCircuit;
class TLibrary;

// Most memory cells one linked circuit may use; a larger link leaves every component out.
constexpr int64_t MaxMemoryCells = int64_t(1) << 27;

struct TBuild {
    std::shared_ptr<const TProgram> Program;
    // The linked code over the circuit's cells (the component compiler turns it into library
    // code), the components in evaluation order, and the number of input cells.
    TCodeList Code;
    std::vector<const TBaseComponent*> Order;
    int32_t InputCount = 0;
    // True when the circuit would need more than MaxMemoryCells cells: no component was linked.
    bool TooLarge = false;
};

// Traces, orders and links `circuit`, whose nodes must carry the numbers of its last
// NumberNodes, with the components of `lib`.
TBuild Compile(const TCircuit& circuit, const TLibrary& lib);
