// Generated circuits of any size for tests and benchmarks: a deep chain of Not gates, a wide
// layered circuit of mixed gates without feedback, an array multiplier, and a latch.
#pragma once

#include "CircuitKit.h"

// Input A, then `gates` Not gates in a chain, then output O. The gates are placed from the end of
// the chain back to its head, so that ordering has to walk the whole chain from the first one.
void MakeChain(TCircuitKit& kit, int gates);

// `inputs` 1-bit inputs I0.. and `gates` gates (And, Or, Xor, Not drawn from `seed`) in layers:
// the first layer as wide as the inputs, each next one twice as wide up to `width`. Gate i of a
// layer reads nets i and i + 1 (wrapping) of the layer before; every net of the last layer
// drives an output O0... No net is read by more than four pins.
void MakeLayered(TCircuitKit& kit, int gates, int inputs = 16, int width = 1000, unsigned seed = 1);

// P = A * B over `bits` bits (at most 16): 16-bit inputs A and B with pins 0 to bits-1 wired, a
// 32-bit output P with pins 0 to 2*bits-1 wired. An array of And gates for the partial products
// summed row by row by ripple-carry adders of Xor, And and Or gates (a 10-bit multiplier has
// about 500 gates).
void MakeMultiplier(TCircuitKit& kit, int bits);

// A set/reset latch of a cross-coupled Or/Not pair: Q = not (R or Qn), Qn = not (S or Q). Inputs
// S, R; outputs Q, Qn.
void MakeSRLatch(TCircuitKit& kit);

// Input A And-ed into a ring of three Not gates: while A is 1 the ring inverts itself on every
// run and never comes to rest. Output O on the ring.
void MakeRing(TCircuitKit& kit);

// `inputs` 1-bit inputs I0.. one above the other and one wire through all their pins, nothing
// else: every input meets all the others.
void MakeInputsOnOneWire(TCircuitKit& kit, int inputs);
