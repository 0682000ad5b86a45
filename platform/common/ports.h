// The timer and speaker ports as a terminal can honour them: channel 2 of the
// interval timer (ports 42h and 43h) and the system control port 61h. A tone
// cannot be played, so a tone that is started sounds one terminal bell.
#pragma once

#include <cstdint>

struct PortState {
    int divisorBytes = 0; // bytes of counter 2's divisor since its control byte
    bool armed = false;   // counter 2 holds a divisor that has not sounded yet
    uint8_t port61 = 0;
};

// Records a port write; true when it starts a tone: counter 2 programmed with
// both its divisor bytes and then the speaker bits (0 and 1) of port 61h set.
bool Ports_Out(PortState* s, uint16_t port, uint8_t value);

// Port 61h reads back what was written; the others read 0.
uint8_t Ports_In(const PortState& s, uint16_t port);
