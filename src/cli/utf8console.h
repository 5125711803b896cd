#pragma once

// Everything the tool prints is UTF-8. A Windows console shows it as such
// only when its output code page says so; redirected output is unaffected.
// Elsewhere this does nothing.
void useUtf8Console();
