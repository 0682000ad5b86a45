#include "screen/speaker.h"

#include "platform/platform.h"

#include <cstdint>

namespace {

constexpr uint16_t TimerControl = 0x43;
constexpr uint16_t TimerCounter2 = 0x42;
constexpr uint16_t SystemControl = 0x61;
constexpr uint8_t Counter2SquareWave = 0xB6; // counter 2, low then high byte, mode 3, binary
constexpr uint8_t SpeakerOn = 0x03;          // timer 2 gate and speaker data
constexpr long TimerClock = 1193180;
// Below this the divisor would not fit in the counter's 16 bits.
constexpr int LowestFreq = 19;

// A divisor of 0 only rewrites the control byte, which stops the square wave.
void ProgramTimer(uint16_t divisor) {
    Plat_PortOut(TimerControl, Counter2SquareWave);
    if (divisor == 0) return;
    Plat_PortOut(TimerCounter2, static_cast<uint8_t>(divisor & 0xFF));
    Plat_PortOut(TimerCounter2, static_cast<uint8_t>(divisor >> 8));
    uint8_t bits = Plat_PortIn(SystemControl);
    Plat_PortOut(SystemControl, static_cast<uint8_t>(bits | SpeakerOn));
}

// Returns once the tick count has moved on `ticks` times; a count reset to 0
// at midnight ends the wait at once, since it never again equals the expected value.
void WaitTicks(uint16_t ticks) {
    uint16_t expected = Plat_TickCount();
    for (unsigned i = 0; i < ticks; ++i) {
        while (Plat_TickCount() == expected) Plat_TickIdle();
        expected = static_cast<uint16_t>(expected + 1);
    }
}

} // namespace

int Spk_Tone(int freq, int ticks) {
    int hz = static_cast<int16_t>(freq);
    if (hz >= LowestFreq) ProgramTimer(static_cast<uint16_t>(TimerClock / hz));
    uint16_t wait = static_cast<uint16_t>(ticks);
    if (wait != 0) WaitTicks(wait);
    ProgramTimer(0);
    return 0;
}
