/*
 * Follows writes to the timer and speaker ports in a caller-owned PortState to detect when a tone
 * starts.
 */
#include "platform/common/ports.h"

namespace {

// A control byte whose top two bits select counter 2.
bool SelectsCounter2(uint8_t control) { return (control >> 6) == 2; }

} // namespace

bool Ports_Out(PortState* s, uint16_t port, uint8_t value) {
    if (port == 0x43 && SelectsCounter2(value)) {
        s->divisorBytes = 0;
        s->armed = false;
    } else if (port == 0x42) {
        if (++s->divisorBytes == 2) s->armed = true;
    } else if (port == 0x61) {
        s->port61 = value;
        // Disarming makes each programmed divisor count once: writing 3 again returns false until
        // counter 2 is reloaded.
        if (s->armed && (value & 3) == 3) {
            s->armed = false;
            return true;
        }
    }
    return false;
}

uint8_t Ports_In(const PortState& s, uint16_t port) { return port == 0x61 ? s.port61 : 0; }
