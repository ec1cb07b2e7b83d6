// The circuit file (.wbk): the writer, and the reader that parses and checks a whole byte stream
// and builds the circuit aside.
#pragma once

#include "files/LittleEndian.h"
#include "files/LoadStatus.h"
#include "model/BaseCmp.h"
#include "model/IO.h"
#include "model/LinkNode.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class TCircuit;
class TLibrary;

// The whole circuit in the circuit file format. Numbers the nodes (TLinkNode::SIndex) on the way;
// `insertedFlags`, when given, gets one entry per node entry: true for a junction's reference
// entry. `lib` gives the components' keys.
QByteArray CircuitFileBytes(TCircuit& circuit, const TLibrary& lib,
                            std::vector<bool>* insertedFlags = nullptr);

class TCircuitFileReader {
public:
    TCircuitFileReader(const QByteArray& data, const TLibrary& lib, int32_t cellSize);
    ~TCircuitFileReader();
    TCircuitFileReader(const TCircuitFileReader&) = delete;
    TCircuitFileReader& operator=(const TCircuitFileReader&) = delete;

    // Reads and checks the stream. Damaged: a short read, a count that the remaining bytes
    // cannot hold, a number or index outside its table, a pin count other than the element
    // prescribes, a marker code in the wrong section, or a node graph the editor could not have
    // made (neighbour slots that do not answer each other, a cycle of neighbours in one
    // direction, a reference entry that names no full entry or stands outside the crossed link,
    // a node released twice or never, a pin slot and pin node that do not name each other).
    TCircuitLoadStatus Read();
    // The component whose key the library does not know (after UnknownKey).
    const QString& UnknownComponent() const { return FUnknownComponent; }

    // Hands the circuit of a successful Read to the document's (empty) lists.
    void MoveInto(std::vector<std::unique_ptr<TLink>>& links, QStringList& linkNames,
                  std::vector<std::unique_ptr<TBaseComponent>>& components,
                  std::vector<std::unique_ptr<TIOMarker>>& inputs,
                  std::vector<std::unique_ptr<TIOMarker>>& outputs,
                  std::vector<bool>& insertedFlags);

private:
    struct TEntry;

    bool ReadLinks();
    // Reads the node entries, creating the node of every full entry.
    bool ReadEntries();
    // Creates the links and joins the nodes to their neighbours and links.
    void JoinNodes();
    TCircuitLoadStatus ReadComponents();
    bool ReadMarkers(bool inputs);
    bool ReadPins(int kind, TLinkCollection& pins, int32_t count);
    // The node a pin slot names, checked as it is read; nullptr when the slot is damaged.
    PLinkNode PinNode(int32_t entry, int kind, int32_t owner);
    // The registry position of a component key (raw UTF-16LE), -1 when the library lacks it.
    int32_t LibID(std::string_view key);
    bool SetOwners();
    // Every connected pin's node stands on the pin's connection point.
    bool CheckPinPlaces() const;
    bool CheckJunctions() const;
    bool CheckNeighbours() const;
    // Puts every node into its links' lists and hands the nodes over to the links.
    void FillLinks();
    PLinkNode NodeAt(int32_t entry) const {
        return entry < 0 ? nullptr : FNodes[size_t(FFull[size_t(entry)])].get();
    }

    // The reader's fields; each returns false once the bytes ran out or a count did not fit.
    bool U8(uint8_t& v) {
        v = FIn.U8();
        return FIn.Ok();
    }
    bool I32(int32_t& v) {
        v = FIn.I32();
        return FIn.Ok();
    }
    bool Str(QString& s) {
        s = FIn.String();
        return FIn.Ok();
    }
    bool RawStr(std::string_view& units) { // the string's UTF-16LE bytes, in place
        units = FIn.StringUnits();
        return FIn.Ok();
    }
    bool Skip(qint64 n) {
        FIn.Skip(n);
        return FIn.Ok();
    }
    qint64 Left() const { return FIn.Left(); }

    TLeReader FIn;
    const TLibrary& FLib;
    int32_t FCellSize;

    QStringList FLinkNames;
    std::vector<int32_t> FNodeCounts;
    std::vector<TEntry> FEntries;
    std::vector<int32_t> FFull; // entry position -> position of the node's full entry
    std::vector<uint8_t> FHeld; // by full entry position: pin slots that named the node
    std::unordered_map<std::string_view, int32_t> FKeyIds; // raw key -> LibID or -1
    QString FUnknownComponent;

    std::vector<std::unique_ptr<TLink>> FLinks;
    std::vector<std::unique_ptr<TBaseComponent>> FComponents;
    std::vector<std::unique_ptr<TIOMarker>> FInputs;
    std::vector<std::unique_ptr<TIOMarker>> FOutputs;
    std::vector<bool> FInserted;
    // By full entry position, until the links take them over. Declared last, so released first:
    // the elements' pin slots point at these nodes but never touch them on the way out.
    std::vector<std::unique_ptr<TLinkNode>> FNodes;
};
