/*
 * Now reads the precise or tick clock and keeps it as the last reading.
 */
#include "core/GFrameTimer.h"

#include "platform/GPlatform.h"

GFrameTimer::GFrameTimer(bool preferCounter) : m_counter(preferCounter) { m_created = Now(); }

double GFrameTimer::Now() {
    m_last = m_counter ? Platform().PreciseMs() : double(Platform().Ticks());
    return m_last;
}
