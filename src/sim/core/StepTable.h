// The shape of the day and month step tables, and what runs alongside them: the first-month
// latch and the trace hook. The day step, the month step, the runners and the tests share it.
#pragma once

#include "shell/Types.h"

class Game;

// 0 until the first month step of the program run has finished; nothing clears it afterwards.
extern i32 g_monthStepDone;

enum class StepWhen : u8 {
    Always,
    AfterFirstMonthStep,  // only once g_monthStepDone is 1
    PlannerChain,         // only when more than 6 months have elapsed
    PlannerEarly,         // only in the first 6 months
};

struct SimStep {
    const char* name;
    void (*run)(Game& game);
    StepWhen when;
};

// Test hook: told the name of every step as it runs, including "Game::MonthStep" on entry and
// the day step's mails and the month step's expiry of offers.
extern void (*g_simTrace)(const char* step);

inline void TraceStep(const char* step) {
    if (g_simTrace) g_simTrace(step);
}
