#pragma once

namespace platform {

// The windows are laid out for Tahoma. Where the system has the free Tahoma of the wine fonts, the
// program registers it; elsewhere Qt substitutes the system's sans-serif.
void registerTahoma();

} // namespace platform
