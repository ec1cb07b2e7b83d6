// The Compile Component command (Ctrl+F9) up to the New Component dialog.
#pragma once

class TCircuitDoc;

// Builds the document (trace, order, link) and runs the design checks, which show their findings
// in the Warning dialog ("Error" or "Warning"). True when the New Component dialog is to open:
// no finding, or warnings only.
bool PrepareCompileComponent(TCircuitDoc& doc);
