// The speaker ports: which sequences of port writes sound the terminal bell.
#include "platform/common/ports.h"

#include <gtest/gtest.h>

namespace {

// The speaker layer's way of programming counter 2 with a divisor (0: stop).
int Program(PortState* s, uint16_t divisor) {
    int bells = Ports_Out(s, 0x43, 0xB6) ? 1 : 0;
    if (divisor == 0) return bells;
    bells += Ports_Out(s, 0x42, static_cast<uint8_t>(divisor & 0xFF)) ? 1 : 0;
    bells += Ports_Out(s, 0x42, static_cast<uint8_t>(divisor >> 8)) ? 1 : 0;
    uint8_t v = Ports_In(*s, 0x61);
    bells += Ports_Out(s, 0x61, static_cast<uint8_t>(v | 3)) ? 1 : 0;
    return bells;
}

TEST(SpeakerPorts, SilencingNeverRings) {
    PortState s;
    EXPECT_EQ(Program(&s, 0), 0);
    EXPECT_EQ(Program(&s, 0), 0);
    EXPECT_EQ(Ports_In(s, 0x61), 0);
}

TEST(SpeakerPorts, EachToneStartedRingsOnce) {
    PortState s;
    s.port61 = 0x30;                 // other bits of the port stay as they were
    EXPECT_EQ(Program(&s, 2711), 1); // 440 Hz
    EXPECT_EQ(Ports_In(s, 0x61), 0x33);
    EXPECT_EQ(Program(&s, 0), 0); // silenced; the speaker bits stay set
    EXPECT_FALSE(Ports_Out(&s, 0x61, 0x33)) << "no new divisor: no new tone";
    EXPECT_EQ(Program(&s, 1193), 1); // the next tone, bits already set
}

TEST(SpeakerPorts, HalfProgrammedOrGateOnlyIsSilent) {
    PortState s;
    Ports_Out(&s, 0x43, 0xB6);
    Ports_Out(&s, 0x42, 0x97);
    EXPECT_FALSE(Ports_Out(&s, 0x61, 0x03)) << "only the low byte of the divisor";
    Ports_Out(&s, 0x42, 0x0A);
    EXPECT_FALSE(Ports_Out(&s, 0x61, 0x01)) << "timer gate without speaker data";
    EXPECT_TRUE(Ports_Out(&s, 0x61, 0x03));
    // A control byte for another counter leaves counter 2 alone.
    Program(&s, 0);
    Ports_Out(&s, 0x42, 0x97);
    Ports_Out(&s, 0x43, 0x36); // counter 0
    Ports_Out(&s, 0x42, 0x0A);
    EXPECT_TRUE(Ports_Out(&s, 0x61, 0x03));
    EXPECT_EQ(Ports_In(s, 0x42), 0);
}

} // namespace
