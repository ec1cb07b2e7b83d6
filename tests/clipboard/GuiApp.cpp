// The rendering tests' QGuiApplication environment, built into this program as well: the pictures
// of copied circuits draw text.
#include "rendering/GuiApp.cpp"
