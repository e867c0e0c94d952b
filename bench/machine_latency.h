// What this processor takes for the operations on the recursions' path:
// dependent chains of vector additions, of multiplications and of the two
// alternating, on each instruction set, and of general-register additions,
// which take one cycle on every x86-64 processor and so give the cycle. From
// these the floors of the HQ sections follow: a step of a section with its
// guard pair is five additions and one multiplication long, with a hand-off
// from the adder to the multiplier and one back; without the pair, three
// additions and the multiplication.
#pragma once

#include "dsp/instruction_set.h"

namespace ferrovane::bench
{

enum class Chain
{
    Cycle,          // general-register additions: one cycle each
    Add,            // vector additions of doubles
    Multiply,       // vector multiplications of doubles
    AddThenMultiply // an addition, then a multiplication of its sum, and so on
};

// Runs links dependent operations of the chain on the set's vectors (the set
// does not matter for Cycle). False when the set is not available.
bool runChain(InstructionSet set, Chain chain, long links);

// Latencies in nanoseconds, measured per link.
struct Latencies
{
    double cycle;
    double add;
    double multiply;
    double handOff; // one pass of a result between adder and multiplier

    // One step of a section: its six operations with the guard pair, or its
    // four without it.
    double guardedStep() const { return 5 * add + multiply + 2 * handOff; }
    double unguardedStep() const { return 3 * add + multiply + 2 * handOff; }
};

// From the seconds per link of the Add, Multiply and AddThenMultiply chains
// (one AddThenMultiply link is an addition and a multiplication).
Latencies latenciesFrom(double cycle, double add, double multiply, double addThenMultiply);

} // namespace ferrovane::bench
