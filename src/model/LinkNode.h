// Link nodes and links: the records wires are built from, and the element codes.
#pragma once

#include <cstdint>
#include <vector>

enum TConnectorType : uint8_t { ctNone, ctInput, ctOutput, ctSingInput, ctSingOutput };
enum TNodeType : uint8_t { ntFlat, ntRect };
enum TMoveDirect : uint8_t { mdNone, mdHorz, mdVert, mdAll };
enum TNodeColor : uint8_t { cDefault, cRed, cBlue };
enum TComponentType : uint8_t { ccInput, ccOutput, ccComponent, ccLink };
enum TLinkMode : uint8_t { lmCreate, lmBuild };
enum TDocState : uint8_t { dsNew, dsOpen };

// Direction codes of the neighbour slots, the link tool and move steps.
enum TDirection : uint8_t { dirUp = 0, dirLeft = 1, dirDown = 2, dirRight = 3 };
constexpr int OppositeDir(int d) {
    return (d + 2) % 4;
}

// Element codes: the LibID of a placed element and the palette's current operation.
enum TElementCode : int32_t {
    ecSelect = -1,
    ecLink = -2,
    ecInput1 = -3,
    ecOutput1 = -4,
    ecInput8 = -5,
    ecOutput8 = -6,
    ecInput16 = -7,
    ecOutput16 = -8,
    ecInput32 = -9,
    ecOutput32 = -10,
    // the Poke tool: a press changes an input marker's value and places nothing
    ecPoke = -11,
};
constexpr bool IsMarkerCode(int32_t code) {
    return code <= ecInput1 && code >= ecOutput32;
}
constexpr bool IsInputMarkerCode(int32_t code) {
    return IsMarkerCode(code) && (code & 1) != 0;
}
constexpr bool IsOutputMarkerCode(int32_t code) {
    return IsMarkerCode(code) && (code & 1) == 0;
}
// Number of pins of a multi-bit marker (8, 16, 32), 1 for a 1-bit marker, 0 for other codes.
constexpr int MarkerBits(int32_t code) {
    switch (code) {
    case ecInput1:
    case ecOutput1:
        return 1;
    case ecInput8:
    case ecOutput8:
        return 8;
    case ecInput16:
    case ecOutput16:
        return 16;
    case ecInput32:
    case ecOutput32:
        return 32;
    default:
        return 0;
    }
}

class TElement;
struct TLink;

struct TLinkNode {
    static constexpr uint32_t kNoIndex = UINT32_MAX;

    int32_t X = 0;
    int32_t Y = 0;
    TNodeType NodeType = ntFlat;
    TConnectorType NodePlace = ctNone;
    TElement* CmpOwnerPtr = nullptr; // pin node: the element owning the pin
    TLink* OwnerLink = nullptr; // the link whose list holds the node (a junction: its main link)
    TLinkNode* Child[4] = {nullptr, nullptr, nullptr, nullptr}; // neighbours by direction
    TLink* MainLink = nullptr;                                  // junction: the link that ends here
    TLink* ParentLink = nullptr; // junction: the link whose segment it splits
    int32_t SIndex = -1;         // node number in a circuit file
    TMoveDirect MoveDir = mdNone;
    uint32_t Index = kNoIndex; // the node's number in its circuit (TCircuit::NumberNodes)
    uint32_t HistId = 0; // the node's identity in the document's edit history; 0 until it has one
};
using PLinkNode = TLinkNode*;

// A wire: an ordered list of nodes joined by horizontal and vertical segments.
// Ownership: every node has exactly one owner, the link named by its OwnerLink, whose list holds
// it as its own entry; a junction node also stands in its ParentLink's list as a reference (an
// entry whose ParentLink is that link), which owns nothing. Destroying a link releases the nodes
// it owns; code that takes a node out of a link must release or re-home it itself. The checker
// (CheckInvariants) verifies this after every edit in checking builds.
struct TLink {
    std::vector<PLinkNode> Nodes;
    uint32_t HistId = 0; // the link's identity in the document's edit history; 0 until it has one

    TLink() = default;
    TLink(const TLink&) = delete;
    TLink& operator=(const TLink&) = delete;
    ~TLink();
    // True when `n` stands in this list only as a reference to another link's junction node.
    bool IsReference(const TLinkNode* n) const { return n && n->ParentLink == this; }
};

// One entry per pin of an element; nullptr: the pin is unconnected.
using TLinkCollection = std::vector<PLinkNode>;
