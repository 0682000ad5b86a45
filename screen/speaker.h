#pragma once

// Sounds freq hertz for ticks clock ticks, then silences the speaker.
int Spk_Tone(int freq, int ticks);
