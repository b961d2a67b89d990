/*
 * Holds the backend-independent parts of the platform layer: a posted quit handed out once, the
 * unseen-question mark, the run-once display-lost handler, the double-click rule and the choice of
 * backend. Platform() returns an installed backend if there is one. Otherwise it returns an SDL
 * backend that it makes on first call and keeps for the process.
 */
#include "platform/GPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/GSdlPlatform.h"

GAnswer UnseenAnswer(GQuestion buttons) {
    return buttons == GQuestion::YesNoCancel ? GAnswer::Cancel : GAnswer::No;
}

void GPlatform::ReportUnseenQuestion(const char* caption, const char* text, GAnswer answer) {
    m_unseenQuestion = true;
    static const char* const kNames[] = {"Yes", "No", "Cancel"};
    std::fprintf(stderr, "%s: %s [no question box could be shown; answered %s]\n", caption ? caption : "",
                 text ? text : "", kNames[int(answer)]);
}

void GDoubleClickRule::Apply(GPlatformEvent& e) {
    if (e.type != GEventType::ButtonDown) return;
    const bool near = std::abs(e.x - m_x) <= kSlop && std::abs(e.y - m_y) <= kSlop;
    // A match needs the same button, both axes within kSlop and at most kTime ms between presses.
    // For example, a press at (100,100) at 1000 ms then one at (102,99) at 1400 ms is a double
    // click, but one at (103,100) is not.
    if (m_armed && e.button == m_button && near && e.time - m_time <= kTime) {
        e.type = GEventType::ButtonDblClk;
        m_armed = false;
        return;
    }
    m_armed = true;
    m_button = e.button;
    m_x = e.x;
    m_y = e.y;
    m_time = e.time;
}

bool GPlatform::TakeUnseenQuestion() {
    const bool unseen = m_unseenQuestion;
    m_unseenQuestion = false;
    return unseen;
}

void GPlatform::RunDisplayLostHandler() {
    if (m_displayLostRan) return;
    m_displayLostRan = true;
    if (m_displayLost) m_displayLost();
}

bool GPlatform::TakeQuit(GPlatformEvent& e) {
    if (!m_quitPending) return false;
    m_quitPending = false;
    e = GPlatformEvent();
    e.type = GEventType::Quit;
    e.code = m_quitCode;
    return true;
}

namespace {
GPlatform* g_installed = nullptr;
std::unique_ptr<GPlatform> g_default;
}  // namespace

GPlatform& Platform() {
    if (g_installed) return *g_installed;
    if (!g_default) g_default.reset(new GSdlPlatform());
    return *g_default;
}

GPlatform* SetPlatform(GPlatform* platform) {
    GPlatform* before = g_installed;
    g_installed = platform;
    return before;
}
