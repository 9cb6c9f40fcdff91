// The periodic tick table. Phases and periods stay in float on purpose: the blink and credit
// rhythms of the game are the ones float accumulation gives.
#include "base/TickTable.h"

CTickTable::CTickTable(int totalMs, int periodMsArg) : periodMs(periodMsArg) {
    periodSec = static_cast<float>(periodMs) / 1000.0f;
    count = periodMs > 0 && totalMs > 0 ? totalMs / periodMs : 0;
    phase = std::make_unique<float[]>(static_cast<size_t>(count));
    fired = std::make_unique<uint8_t[]>(static_cast<size_t>(count));
}

CTickTable::~CTickTable() {
    phase.reset();
    fired.reset();
}

void CTickTable::Update(float dt, float) {
    for (int i = 1; i < count; ++i) {
        phase[i] += dt;
        fired[i] = 0;
        const float period = static_cast<float>(i) * periodSec;
        while (phase[i] >= period) {
            phase[i] -= period;
            fired[i] = 1;
        }
    }
}

bool TickFired(int ms) {
    const int i = g_tickTable.periodMs > 0 ? ms / g_tickTable.periodMs : -1;
    return i >= 0 && i < g_tickTable.count && g_tickTable.fired && g_tickTable.fired[static_cast<size_t>(i)];
}
