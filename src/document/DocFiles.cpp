// The document's circuit files: writing its circuit, reading one into it (the reader checks
// everything it reads and builds the circuit aside; the document receives it only when the whole
// file is sound, so a damaged file never leaves a half-loaded circuit behind), and the messages of
// a file that cannot be read.
#include "document/CrcDoc.h"
#include "document/Invariants.h"
#include "files/CircuitFile.h"
#include "files/WriteFile.h"
#include "history/History.h"

#include <QFile>

const QString TCircuitDoc::DamagedFileMessage =
    QStringLiteral("The file cannot be opened, the file probably damaged.");

QString TCircuitDoc::UnknownKeyMessage(const QString& componentName) {
    return QStringLiteral("Component \"") + componentName +
           QStringLiteral("\", assigned class not found in Library! Invalid component KEY");
}

QByteArray TCircuitDoc::SaveToBytes() {
    return CircuitFileBytes(FCircuit, Lib(), &FFile.InsertedFlags);
}

bool TCircuitDoc::SaveToFile(const QString& fileName, QString* error) {
    return WriteFileInOneStep(fileName, SaveToBytes(), error);
}

TCircuitDoc::TLoadStatus TCircuitDoc::LoadFromBytes(const QByteArray& data,
                                                    QString* componentName) {
    FFile.New = false;
    {
        // The reader's tables (an entry's links, numbers and checks) are gone before the history
        // takes its copy of the circuit: the two would otherwise add up at the peak.
        TCircuitFileReader reader(data, Lib(), FCircuit.CellSize);
        const TLoadStatus status = reader.Read();
        Clear();
        if (FHistory) FHistory->Reset();
        if (status != TLoadStatus::Ok) {
            if (status == TLoadStatus::UnknownKey && componentName)
                *componentName = reader.UnknownComponent();
            return status;
        }
        reader.MoveInto(FCircuit.LinkList, FCircuit.LinkListNames, FCircuit.ComponentList,
                        FCircuit.InputList, FCircuit.OutputList, FFile.InsertedFlags);
        for (TComponentType list : {ccInput, ccOutput, ccComponent, ccLink})
            FCircuit.Notify({TCircuitChange::Reset, list});
    }
#ifdef WB_CHECK_INVARIANTS
    // The reader checks what it reads as it goes; checking builds also hold the circuit to every
    // consistency rule (a link list whose entries do not follow its wire, ...) and refuse a file
    // that breaks one as damaged rather than stopping. (The full check costs about half a second
    // on a 100 000-element circuit, too much for every open in the editor.)
    if (!CheckInvariants(*this).isEmpty()) {
        Clear();
        if (FHistory) FHistory->Reset();
        return TLoadStatus::Damaged;
    }
#endif
    GeometryChanged();
    ++FEdit.Edits;
    // What was read is where the history starts.
    if (FHistory) FHistory->Reset();
    AssertConsistent("reading a circuit");
    DocRepaint();
    return TLoadStatus::Ok;
}

TCircuitDoc::TReadResult TCircuitDoc::ReadFile(const QString& fileName) {
    FFile.New = false;
    TLoadStatus status = TLoadStatus::Damaged;
    QString name;
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        // Mapped rather than read: a large file chosen by mistake costs no copy in memory.
        const qint64 size = file.size();
        if (size == 0) {
            status = LoadFromBytes(QByteArray(), &name);
        } else if (const uchar* mapped = file.map(0, size)) {
            status = LoadFromBytes(
                QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size)),
                &name);
            file.unmap(const_cast<uchar*>(mapped));
        } else {
            const QByteArray bytes = file.readAll();
            if (file.error() == QFileDevice::NoError) status = LoadFromBytes(bytes, &name);
        }
        file.close();
    }
    switch (status) {
    case TLoadStatus::Ok:
        return {};
    case TLoadStatus::UnknownKey:
        return {status, UnknownKeyMessage(name)};
    case TLoadStatus::Damaged:
        break;
    }
    Clear();
    return {TLoadStatus::Damaged, DamagedFileMessage};
}

bool TCircuitDoc::LoadFromFile(const QString& fileName) {
    const TReadResult read = ReadFile(fileName);
    if (read.Status == TLoadStatus::Ok) return true;
    // Closing the document may destroy it: only the host is used from here on.
    TDocHost& host = FHost;
    if (read.Status == TLoadStatus::UnknownKey) {
        host.CloseActiveDocument();
        host.MessageBox(read.Message, TMsgIcon::Error, mbOK);
    } else {
        host.MessageBox(read.Message, TMsgIcon::Error, mbOK);
        host.CloseActiveDocument();
    }
    return false;
}
