/*
 * Keeps settings only: Start alerts, volume maps logarithmically, tempo picks a factor.
 */
#include "audio/GMidiPlayer.h"

#include <cmath>

#include "core/GFiles.h"

bool GMidiPlayer::Start(int) {
    ShowAlert(kNoDevice);
    return false;
}

void GMidiPlayer::SetVolume(int volume) {
    if (volume < 0 || volume > 10000 || volume == m_volume) return;
    m_volume = volume;
    // For example 5000 gives 4000 × log10(0.5), about -1204.
    m_masterVolume = volume == 0 ? -20000 : int(4000.0 * std::log10(volume / 10000.0));
}

void GMidiPlayer::SetTempo(int index) {
    static const float kFactors[7] = {0.25f, 0.5f, 0.75f, 1.0f, 2.0f, 3.0f, 4.0f};
    if (index >= 0 && index < 7) m_tempo = kFactors[index];
}
