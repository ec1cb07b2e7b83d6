// Pictures of the four base gates: palette icons (24 x 23) and body pictures (31 x 41).
#pragma once

#include <QImage>

// The base gates in the order of their files and registry records.
enum TBaseGate : int { bgAnd = 0, bgOr = 1, bgNot = 2, bgXor = 3 };

constexpr int kGateIconWidth = 24;
constexpr int kGateIconHeight = 23;
constexpr int kGateBodyWidth = 31;
constexpr int kGateBodyHeight = 41;

// A light-blue gate outline with the gate's sign (&, ||, ~ or xor) inside, wire stubs on the
// left (two, one for Not) and one on the right, on white.
QImage GateIcon(TBaseGate gate);
// White with a grey frame one pixel wide and the sign (&, ||, ~ or XOR) in the upper left corner.
QImage GateBody(TBaseGate gate);
