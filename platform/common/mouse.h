// The mouse state both backends share: whether reports are wanted, and the
// event (or the typed character) that goes with the last pair Plat_ReadKey gave.
#pragma once

#include "platform/platform.h"

// Called by a backend's Plat_ReadKey for every pair it returns: the mouse
// event it stands for, or null for a key (or a break). Returns the pair to
// give the core: (0, Plat_MouseScan) for an event, else key.
KeyPair Mouse_Deliver(const MouseEvent* event, KeyPair key);

// The same for a typed character no PC key pair carries: (0, Plat_CharScan).
KeyPair Mouse_DeliverChar(char32_t ch);

// Set by Plat_SetMouse; the terminal backend asks for reports when true.
bool Mouse_Wanted();

// Back to the start: reports wanted, no event delivered.
void Mouse_Reset();
