// The document tree a document is shown in, and the group items its elements hang under: the
// root "Circuit" with "Inputs", "Outputs", "Components" and "Links". All null while the
// document is not on a tree (a tree taken over by another document makes it forget them).
#pragma once

class TDocTree;
class QStandardItem;

struct TTreeBinding {
    TDocTree* View = nullptr;
    QStandardItem* InputsRoot = nullptr;
    QStandardItem* OutputsRoot = nullptr;
    QStandardItem* ComponentsRoot = nullptr;
    QStandardItem* LinksRoot = nullptr;
};
