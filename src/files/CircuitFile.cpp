// The circuit file (.wbk): writer and reader. Five little-endian sections: links with their node
// counts, node entries of 43 bytes, components, input markers, output markers. The reader checks
// everything it reads and builds the circuit aside; the document receives it only when the whole
// file is sound, so a damaged file never leaves a half-loaded circuit behind.
#include "files/CircuitFile.h"
#include "files/LittleEndian.h"
#include "files/WriteFile.h"

#include "document/CrcDoc.h"
#include "document/Invariants.h"
#include "history/History.h"
#include "library/Lib.h"

#include <QFile>
#include <unordered_map>

const QString TCircuitDoc::DamagedFileMessage =
    QStringLiteral("The file cannot be opened, the file probably damaged.");

QString TCircuitDoc::UnknownKeyMessage(const QString& componentName) {
    return QStringLiteral("Component \"") + componentName +
           QStringLiteral("\", assigned class not found in Library! Invalid component KEY");
}

// ---- writing --------------------------------------------------------------------------------

namespace {
template <class T>
std::unordered_map<const TElement*, int32_t> IndexMap(const std::vector<std::unique_ptr<T>>& l) {
    std::unordered_map<const TElement*, int32_t> m;
    m.reserve(l.size());
    for (size_t i = 0; i < l.size(); ++i)
        m.emplace(l[i].get(), int32_t(i));
    return m;
}

int32_t Number(const TLinkNode* n) {
    return n ? n->SIndex : -1;
}
} // namespace

QByteArray TCircuitDoc::SaveToBytes() {
    QByteArray out;
    TLeWriter w(out);

    std::unordered_map<const TLink*, int32_t> linkIndex;
    linkIndex.reserve(FCircuit.LinkList.size());
    for (size_t i = 0; i < FCircuit.LinkList.size(); ++i)
        linkIndex.emplace(FCircuit.LinkList[i].get(), int32_t(i));
    auto linkPos = [&](const TLink* l) {
        auto it = l ? linkIndex.find(l) : linkIndex.end();
        return it == linkIndex.end() ? -1 : it->second;
    };

    // Section 1, and the node numbers: every node gets the position of its full entry (for a
    // junction the entry under its main link; its reference entry under the crossed link
    // carries the same number).
    w.I32(int32_t(FCircuit.LinkList.size()));
    FFile.InsertedFlags.clear();
    int32_t pos = 0;
    for (size_t i = 0; i < FCircuit.LinkList.size(); ++i) {
        const TLink& link = *FCircuit.LinkList[i];
        w.String(i < size_t(FCircuit.LinkListNames.size()) ? FCircuit.LinkListNames.at(qsizetype(i))
                                                           : QString());
        int32_t count = 0;
        for (PLinkNode n : link.Nodes) {
            if (!n) continue;
            ++count;
            FFile.InsertedFlags.push_back(link.IsReference(n));
            if (!link.IsReference(n)) n->SIndex = pos;
            ++pos;
        }
        w.I32(count);
    }

    // Section 2.
    const auto compIndex = IndexMap(FCircuit.ComponentList);
    const auto inIndex = IndexMap(FCircuit.InputList);
    const auto outIndex = IndexMap(FCircuit.OutputList);
    auto ownerPos = [&](const TLinkNode& n) {
        const std::unordered_map<const TElement*, int32_t>* m = nullptr;
        switch (n.NodePlace) {
        case ctInput:
        case ctOutput:
            m = &compIndex;
            break;
        case ctSingInput:
            m = &inIndex;
            break;
        case ctSingOutput:
            m = &outIndex;
            break;
        default:
            return -1;
        }
        auto it = n.CmpOwnerPtr ? m->find(n.CmpOwnerPtr) : m->end();
        return it == m->end() ? -1 : it->second;
    };
    for (const auto& link : FCircuit.LinkList) {
        for (PLinkNode n : link->Nodes) {
            if (!n) continue;
            w.U8(link->IsReference(n) ? 1 : 0);
            w.I32(n->SIndex);
            w.I32(n->X);
            w.I32(n->Y);
            w.U8(n->NodeType);
            w.U8(n->NodePlace);
            w.I32(ownerPos(*n));
            for (int d : {0, 2, 1, 3})
                w.I32(Number(n->Child[d]));
            w.I32(linkPos(n->ParentLink));
            w.I32(linkPos(n->MainLink));
        }
    }

    // Section 3.
    const auto& reg = Lib().RegComponents();
    w.I32(int32_t(FCircuit.ComponentList.size()));
    for (const auto& c : FCircuit.ComponentList) {
        w.String(c->Name());
        w.String(c->LibID() >= 0 && size_t(c->LibID()) < reg.size()
                     ? reg[size_t(c->LibID())].CompKey
                     : QString());
        w.I32(c->X());
        w.I32(c->Y());
        for (const TLinkCollection* pins : {&c->Input(), &c->Output()}) {
            w.I32(int32_t(pins->size()));
            for (PLinkNode n : *pins)
                w.I32(Number(n));
        }
    }

    // Sections 4 and 5.
    for (const auto* list : {&FCircuit.InputList, &FCircuit.OutputList}) {
        w.I32(int32_t(list->size()));
        for (const auto& m : *list) {
            w.String(m->Name());
            w.I32(m->LibID());
            w.I32(m->X());
            w.I32(m->Y());
            const int bits = MarkerBits(m->LibID());
            if (bits == 1) {
                w.I32(Number(m->MainNode()));
            } else if (bits > 1) {
                const TLinkCollection& pins = m->IsInput() ? m->Input() : m->Output();
                w.I32(int32_t(pins.size()));
                for (PLinkNode n : pins)
                    w.I32(Number(n));
            }
        }
    }
    return out;
}

bool TCircuitDoc::SaveToFile(const QString& fileName, QString* error) {
    return WriteFileInOneStep(fileName, SaveToBytes(), error);
}

// ---- reading --------------------------------------------------------------------------------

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
