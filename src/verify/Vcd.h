// A Value Change Dump (IEEE 1364 VCD) of a simulation: one scope named after the circuit, one
// variable per signal (multi-bit ones as vectors), and at every time step the values that
// changed. Waveform viewers such as GTKWave open it.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class QIODevice;

class TVcdWriter {
public:
    struct TSignal {
        QString Name;
        int Bits = 1;
    };

    // Writes the header to `out` (kept open by the caller). Names become legal VCD references:
    // white space turns into `_`, and a name met again gets `_2`, `_3`...
    TVcdWriter(QIODevice& out, const QString& scope, const std::vector<TSignal>& signalList);
    ~TVcdWriter();
    TVcdWriter(const TVcdWriter&) = delete;
    TVcdWriter& operator=(const TVcdWriter&) = delete;

    // The values at `time` (one per signal, in order; time never decreases): the first step
    // dumps every value, later ones only those that changed.
    void Step(uint64_t time, const uint32_t* values);
    // Writes what is buffered; false when the device refused it.
    bool Flush();

    // The identifier code of signal `index`: printable characters from `!` on.
    static QByteArray Code(size_t index);

private:
    void Value(size_t signal, uint32_t v);

    QIODevice& FOut;
    std::vector<TSignal> FSignals;
    std::vector<QByteArray> FCodes;
    std::vector<uint32_t> FLast;
    QByteArray FBuffer;
    bool FStarted = false;
    bool FFailed = false;
};
