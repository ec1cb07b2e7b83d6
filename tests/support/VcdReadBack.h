// Waveform files read back the way a viewer reads them: through GTKWave's own converters
// (vcd2fst, then fst2vcd, from the Debian package gtkwave), then the plain dump they give.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>

// The values of every variable at every time step, by reference name.
using TDump = QMap<uint64_t, QMap<QString, uint32_t>>;

// `vcd` through vcd2fst and fst2vcd, then read: each variable's value at each time, carried over
// the steps where it did not change. `vars` gets the variables as NAME or NAME[WIDTH]. A failing
// converter fails the test and gives an empty dump.
TDump ThroughGtkWave(const QByteArray& vcd, QStringList* vars = nullptr);

// The values at `time`: those of the last step at or before it (empty before the first).
QMap<QString, uint32_t> ValuesAt(const TDump& dump, uint64_t time);
