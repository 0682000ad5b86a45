/*
 * Checks Spk_Tone by the port writes and tick count it leaves on the headless platform. The tests
 * compare the entire list of writes, so a missing, extra or misordered one fails. ToneWrites and
 * Append build the expected lists around the control write that opens and ends a tone.
 */
#include "platform/platform.h"
#include "screen/speaker.h"
#include "support/fixture.h"

#include <utility>
#include <vector>

namespace {

class SpeakerTest : public HeadlessTest {};

using Writes = std::vector<std::pair<uint16_t, uint8_t>>;

// 0xB6 readies timer channel 2 for a divisor sent low byte first; with no divisor after it, as at
// the end of each expected list, it leaves the speaker silent.
const std::pair<uint16_t, uint8_t> Control{0x43, 0xB6};

// The writes that sound a tone with divisor d, port 61h holding `before`.
Writes ToneWrites(unsigned d, uint8_t before) {
    // For 2711, which is 0x0A97, the bytes are 0x97 and then 0x0A; the OR turns a port value of
    // 0x30 into 0x33.
    return {Control,
            {0x42, static_cast<uint8_t>(d & 0xFF)},
            {0x42, static_cast<uint8_t>(d >> 8)},
            {0x61, static_cast<uint8_t>(before | 3)}};
}

Writes Append(Writes w, const Writes& more) {
    w.insert(w.end(), more.begin(), more.end());
    return w;
}

TEST_F(SpeakerTest, SilenceWritesOnlyTheControlByte) {
    EXPECT_EQ(Spk_Tone(0, 0), 0);
    EXPECT_EQ(Headless::PortWrites(), Writes{Control});
    EXPECT_EQ(Plat_TickCount(), 0);
}

struct ToneCase {
    int freq;
    bool sounds;
    unsigned divisor;
};

TEST_F(SpeakerTest, ToneProgramsTheDivisorAndSilencesAfterwards) {
    // A divisor has to fit two bytes: 19 still gets 62798, while 18 would need about 66287 and so
    // makes no sound.
    const ToneCase cases[] = {
        {440, true, 2711}, {19, true, 62798}, {1000, true, 1193}, {32767, true, 36},
        {18, false, 0},    {1, false, 0},     {-5, false, 0},     {0, false, 0},
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(c.freq);
        Headless::Reset();
        Plat_PortOut(0x61, 0x30); // other bits of the system port must survive
        Writes want{{0x61, 0x30}};
        if (c.sounds) want = Append(want, ToneWrites(c.divisor, 0x30));
        want.push_back(Control);
        EXPECT_EQ(Spk_Tone(c.freq, 0), 0);
        EXPECT_EQ(Headless::PortWrites(), want);
    }
}

TEST_F(SpeakerTest, ToneLastsUntilTheTickCountMoves) {
    Headless::SetTicks(500);
    EXPECT_EQ(Spk_Tone(440, 1), 0);
    EXPECT_EQ(Plat_TickCount(), 501);
    EXPECT_EQ(Headless::PortWrites(), Append(ToneWrites(2711, 0), {Control}));
}

struct WaitCase {
    uint16_t start;
    int step;
    int ticks;
    uint16_t end;
};

TEST_F(SpeakerTest, WaitCountsTickChanges) {
    // In 16 bits 65530 plus 10 is 4. From 100 by threes the count is 103 after one move, short of
    // four steps, and 106 after two.
    const WaitCase cases[] = {
        {0, 1, 18, 18},
        {100, 3, 4, 106},     // a jump of three counts satisfies three steps at once
        {65530, 1, 10, 4},    // the low word wraps
        {0, 1, 65535, 65535}, // ticks taken unsigned
        {0, 1, -1, 65535},
        {1000, -1000, 18, 0}, // reset to 0 at midnight: the wait ends at once
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << c.start << " step " << c.step << " ticks " << c.ticks);
        Headless::Reset();
        Headless::SetTicks(c.start);
        Headless::SetTickStep(c.step);
        EXPECT_EQ(Spk_Tone(0, c.ticks), 0);
        EXPECT_EQ(Plat_TickCount(), c.end);
        EXPECT_EQ(Headless::PortWrites(), Writes{Control});
    }
}

} // namespace
