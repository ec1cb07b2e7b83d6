// Generated circuits of any size for tests and benchmarks: a deep chain of Not gates and a wide
// layered circuit of mixed gates without feedback.
#pragma once

#include "CircuitKit.h"

// Input A, then `gates` Not gates in a chain, then output O. The gates are placed from the end of
// the chain back to its head, so that ordering has to walk the whole chain from the first one.
void MakeChain(TCircuitKit& kit, int gates);

// `inputs` 1-bit inputs I0.. and `gates` gates (And, Or, Xor, Not drawn from `seed`) in layers:
// the first layer as wide as the inputs, each next one twice as wide up to `width`. Gate i of a
// layer reads nets i and i + 1 (wrapping) of the layer before; every net of the last layer
// drives an output O0... No net is read by more than four pins.
void MakeLayered(TCircuitKit& kit, int gates, int inputs = 16, int width = 1000,
                 unsigned seed = 1);
