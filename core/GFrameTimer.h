#pragma once
// A millisecond clock with an accumulator, measuring the work of frames.
// With the fine counter preferred it reads the platform's precise clock,
// else the millisecond clock.
#include <cstdint>

class GFrameTimer {
public:
    explicit GFrameTimer(bool preferCounter = true);

    double Now();
    void Reset() {
        m_total = 0;
        m_samples = 0;
    }
    void Start() { m_start = Now(); }
    void Stop() {
        m_total += Now() - m_start;
        ++m_samples;
    }
    double Total() const { return m_total; }
    int32_t Samples() const { return m_samples; }
    double Created() const { return m_created; }
    double LastReading() const { return m_last; }

private:
    bool m_counter;
    double m_created = 0, m_last = 0, m_total = 0, m_start = 0;
    int32_t m_samples = 0;
};
