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
    // True when a node the build needs (one tracing reaches, or a component output pin that takes
    // a cell) has no number, being made after the last NumberNodes: then nothing else is filled
    // in, and the circuit must be numbered and compiled again.
    bool Unnumbered = false;
};

// Traces, orders and links `circuit` with the components of `lib`, by the node numbers of the
// circuit's last NumberNodes.
TBuild Compile(const TCircuit& circuit, const TLibrary& lib);
