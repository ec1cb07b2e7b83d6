// The document tree a document is shown in: null while the document is not on a tree (a tree
// taken over by another document, or destroyed, sets it back to null).
#pragma once

class TDocTree;

struct TTreeBinding {
    TDocTree* View = nullptr;
};
