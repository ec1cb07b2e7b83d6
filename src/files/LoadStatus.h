// What reading a circuit file came to: read, damaged (anything the reader refuses), or naming a
// component whose key the library does not know.
#pragma once

enum class TCircuitLoadStatus { Ok, Damaged, UnknownKey };
