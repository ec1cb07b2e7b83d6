#include "cli/CliCircuit.h"
#include "model/MarkerValue.h"

#include "cli/CliHeap.h"

#include <QFileInfo>
#include <QRegularExpression>

int64_t HeapFor(const QString& circuitPath) {
    return 6 * QFileInfo(circuitPath).size();
}

TCliCircuit::TCliCircuit(const QString& libFolder, const QString& path) {
    LoadLibrary(FHost.Lib, libFolder);
    PrepareHeap(HeapFor(path));
    FDoc = std::make_unique<TCircuitDoc>(FHost, TDocUse::Batch);
    const TCircuitDoc::TReadResult read = FDoc->ReadFile(path);
    if (read.Status != TCircuitDoc::TLoadStatus::Ok) throw TCliError{exNoInput, read.Message};
}

namespace {
// The documents of the commands that have finished; they stay reachable until the process ends.
std::vector<std::unique_ptr<TCircuitDoc>>& LeftDocuments() {
    static auto* docs = new std::vector<std::unique_ptr<TCircuitDoc>>;
    return *docs;
}
} // namespace

TCliCircuit::~TCliCircuit() {
    // A command ends the process: a circuit of a million nodes takes longer to release piece by
    // piece than the system takes to reclaim the whole address space at exit. The document is
    // never touched again, so that its host (released with this object) is not needed.
    LeftDocuments().push_back(std::move(FDoc));
}

void TCliCircuit::Build() {
    FDoc->Build();
    if (FDoc->LinkTooLarge())
        throw TCliError{exNoInput, QStringLiteral("The circuit needs more than %1 memory cells.")
                                       .arg(TCircuitDoc::MaxMemoryCells)};
}

void ApplyAssignments(TCircuitDoc& doc, const std::vector<TInputAssign>& assigns) {
    for (const TInputAssign& a : assigns) {
        bool found = false;
        for (const auto& m : doc.InputList()) {
            if (m->Name() != a.Name) continue;
            found = true;
            uint32_t v = 0;
            if (!ParseInputValue(a.Value, m->Bits(), &v))
                throw TCliError{exUsage, QStringLiteral("bad value %1 for the %2-bit input %3")
                                             .arg(a.Value)
                                             .arg(m->Bits())
                                             .arg(a.Name)};
            if (m->Bits() == 1)
                m->SetValue(v != 0);
            else
                m->SetIntVal(v);
        }
        if (!found) throw TCliError{exUsage, QStringLiteral("no input named ") + a.Name};
    }
}

bool ParseInputValue(const QString& text, int bits, uint32_t* value) {
    // Any input takes what a 32-bit one takes; its bits beyond its pins go nowhere.
    const std::optional<uint32_t> v = ParseMarkerValue(text, bits == 1 ? 1 : 32);
    if (v) *value = *v;
    return v.has_value();
}
