#pragma once

// Sounds freq hertz for ticks clock ticks, then silences the speaker; 0.
int Spk_Tone(int freq, int ticks);
