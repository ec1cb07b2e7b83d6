// The editing tests' fixture (a document driven by pointer events, checked after every event),
// built into this program as well: pasted groups are dragged the way the editing tests drag.
#include "editing/EditFixture.cpp"
