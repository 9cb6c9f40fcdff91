// The global table of periodic ticks.
// Placeholder until the helpers are built.
#pragma once

class CTickTable {
public:
    CTickTable(int totalMs, int periodMs) { (void)totalMs; (void)periodMs; }
};

extern CTickTable g_tickTable;
