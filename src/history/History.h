// The edit history of one circuit and its selection: undo and redo over states captured by object
// identity, each step holding only the records that changed. It knows the circuit, the editing
// session whose selection it keeps, and the library its components come from; nothing else.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TCircuit;
class TElement;
class TLibrary;
struct TEditSession;
struct TLink;
struct TLinkNode;

class THistory {
public:
    THistory(TCircuit& circuit, TEditSession& session, const TLibrary& library);
    ~THistory();
    THistory(const THistory&) = delete;
    THistory& operator=(const THistory&) = delete;

    // Forgets every step and takes the document as it is now as the starting state (after a
    // document is created or read). The document is clean.
    void Reset();
    // Compares the document with the state after the last step. When the circuit changed, the
    // change becomes one step named `label` (empty: named after what changed: "Place", "Wire",
    // "Delete", "Move", "Rename" or "Edit") and the steps that could have been redone are gone.
    // Input values and the selection are remembered but never make a step. True when a step was
    // added.
    bool Commit(const QString& label = QString());

    bool CanUndo() const { return FIndex > 0; }
    bool CanRedo() const { return FIndex < FSteps.size(); }
    // The name of the step Undo or Redo would take back or do again; empty when there is none.
    QString UndoLabel() const;
    QString RedoLabel() const;
    // Puts the circuit back as it was before the last step (Undo) or after the next one (Redo),
    // with the selection it had then: the session's selected lists hold it and those elements are
    // marked selected. False when there is nothing to do. The caller has ended any editing in
    // progress, committed it and emptied the selection; it shows the new one.
    bool Undo();
    bool Redo();

    // The current state is the one on disk (after a save).
    void MarkClean();
    // No state of the history is the one on disk (a document restored after a crash).
    void ForgetClean() { FClean = -1; }
    // True when the current state is the one last marked clean.
    bool IsClean() const;

    size_t Count() const { return FSteps.size(); }
    size_t Index() const { return FIndex; }
    // Bytes held by the steps and the reference state (an estimate for benchmarks and limits).
    size_t MemoryBytes() const;
    // At most this many steps are kept; the oldest go first. Also bounded by MaxBytes.
    static constexpr size_t MaxSteps = 1000;
    static constexpr size_t MaxBytes = size_t(384) << 20;

    struct TState;
    struct TStep;

private:
    // Fills `s` with the document as it is now, giving every object without one an identity.
    void Capture(TState& s);
    // The step from FRef to `cur`; empty when the circuit is the same.
    std::unique_ptr<TStep> Diff(const TState& cur) const;
    // Makes the document and FRef equal to the step's state before (undo) or after (redo).
    void Apply(TStep& step, bool undo);
    // Debug and sanitizer builds: the document must equal FRef exactly after a step is applied.
    void VerifyRestored();
    void DropOldSteps();

    TCircuit& FCircuit;
    TEditSession& FEdit; // its selection lists and the pin under the pointer
    const TLibrary& FLib;
    std::unique_ptr<TState> FRef;     // the document as of the last commit, undo or redo
    std::unique_ptr<TState> FScratch; // reused by each capture
    std::vector<std::unique_ptr<TStep>> FSteps;
    size_t FIndex = 0;  // steps before FIndex are done
    int64_t FClean = 0; // FIndex of the clean state; -1 when it can no longer be reached
    size_t FStepBytes = 0;

    // Identities: 0 is none; each new object gets the next number, never used again. Objects
    // moved in from another document must come with 0.
    uint32_t FNextNode = 1, FNextElem = 1, FNextLink = 1;
    // The live object of each identity, as of the last capture or apply.
    std::vector<TLinkNode*> FNodePtr;
    std::vector<TElement*> FElemPtr;
    std::vector<TLink*> FLinkPtr;
};
