#pragma once
// Spoken lines through espeak-ng (Mandarin, a man's or a woman's voice), trimmed of their silence.
#include <string>

#include "sound/Signal.h"

namespace sound {

struct Speech {
    Samples samples;
    int rate = 22050;
};

// The espeak-ng to run: `given` when it names a program that exists, else the one on PATH when no
// program was given; "" when there is none.
std::string findSpeaker(const std::string& given);

// Speaks `text` with the "male" or "female" voice; false (and `error`) when espeak-ng fails.
bool speak(const std::string& program, const std::string& text, const std::string& voice, Speech& speech,
           std::string& error);

// Cuts the quiet lead-in and tail, leaving a few milliseconds of air at each end.
void trimSilence(Samples& samples, int rate);

// What a voice becomes without espeak-ng: a short two-note call, higher for a woman's voice.
Samples fallbackTone(int rate, const std::string& voice);

}  // namespace sound
