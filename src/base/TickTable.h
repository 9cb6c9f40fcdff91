// The global table of periodic ticks: slot i runs a period of i x periodMs milliseconds, so a
// screen asks whether "its" period ended this frame with one lookup instead of keeping a timer.
#pragma once
#include <cstdint>
#include <memory>

class CTickTable {
public:
    CTickTable(int totalMs, int periodMs);
    ~CTickTable();
    CTickTable(const CTickTable&) = delete;              // owns its slot arrays
    CTickTable& operator=(const CTickTable&) = delete;

    // Advances every slot by dt seconds; the second value is not used.
    void Update(float dt, float unused);

    // Readers: fired[P / periodMs] (period of P ms ended in the last update) and
    // phase[P / periodMs] (seconds into the current period).
    float periodSec = 0;
    int periodMs = 0;
    int count = 0;
    std::unique_ptr<float[]> phase;
    std::unique_ptr<uint8_t[]> fired;
};

extern CTickTable g_tickTable;

// Whether the period of ms milliseconds ended in the last update of g_tickTable.
bool TickFired(int ms);
