// Product name and version shown by the editor.
#pragma once

inline constexpr const char* kProductName = "Wirebook";
inline constexpr const char* kProductVersion = "0.1.0";
