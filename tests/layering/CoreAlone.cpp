// Linked with every object of the core and Qt's Core, Gui and Svg only: it builds only while no
// core source uses a widget (an undefined reference otherwise). Running it loads the core's
// static initialisers without a widget application.
#include "document/CrcDoc.h"

#include <cstdio>

int main() {
    std::printf("core linked without widgets (document object: %zu bytes)\n", sizeof(TCircuitDoc));
    return 0;
}
