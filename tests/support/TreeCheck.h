// What a document tree shows against what the document holds, for tests that edit and check.
#pragma once

#include <QStringList>

class TCircuitDoc;

// Every difference between the groups of the tree `doc` is shown in and its lists: a row count, a
// name, the object a row stands for, or the row the tree finds for an object; empty when they
// agree (and when the document is on no tree: then "no tree").
QStringList TreeDifferences(const TCircuitDoc& doc);
