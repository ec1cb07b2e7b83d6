// What a document knows of the file it shows: its name and path, whether it was ever saved or
// opened, whether it changed since, and per node of the last file written or read whether the
// entry was a junction's reference.
#pragma once

#include "model/LinkNode.h"

#include <QString>
#include <vector>

struct TFileState {
    bool Modified = false;
    bool New = true; // nothing typed, opened or saved yet
    QString Name;
    QString Path;
    TDocState State = dsNew;
    std::vector<bool> InsertedFlags;
};
