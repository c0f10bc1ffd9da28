/*
 * Reads time from an installed function, or SDL_GetTicks while none is set.
 */
#include "GuiTicks.h"

namespace {
GuiTickSource gTickSource = nullptr;
}

Uint32 GuiGetTicks()
{
    return gTickSource ? gTickSource() : SDL_GetTicks();
}

void GuiSetTickSource(GuiTickSource source)
{
    gTickSource = source;
}
