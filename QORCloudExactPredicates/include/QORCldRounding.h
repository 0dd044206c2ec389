// Reads, sets and restores the calling thread's floating-point rounding
// direction, with a per-thread record of the direction in force.
#ifndef QORCLD_ROUNDING_H
#define QORCLD_ROUNDING_H

#include "QORCldExport.h"

// A guard: construction saves the direction in force, destruction puts it
// back. The static setters change the direction only when the thread's record
// names another one; the record is trusted, so a direction set behind this
// class's back (a direct platform call) is not seen until the next
// construction of a QORCldRounding in that thread.
//
// The library's number types set a direction and never restore the previous
// one: after interval arithmetic the thread rounds toward minus infinity, and
// the exact predicates need round-to-nearest back (SetNearestMode, or the
// destruction of a guard constructed before).
class QORCLD_EXPORT QORCldRounding
{
public:
    enum RoundingMode {
        NearestMode = 0,       // to nearest, ties to even
        TowardZeroMode = 1,    // truncation
        MinusInfinityMode = 2, // downward
        PlusInfinityMode = 3   // upward
    };

    // Saves the direction in force, and brings the thread's record up to date.
    QORCldRounding();
    // Saves the same direction as other; reads nothing from the hardware.
    QORCldRounding(const QORCldRounding& other);
    QORCldRounding& operator=(const QORCldRounding& other);
    // Restores the saved direction (see ResetOriginalMode).
    virtual ~QORCldRounding();

    // Puts the saved direction back unless the thread's record already names it.
    void ResetOriginalMode();

    static void SetNearestMode();
    static void SetTowardZeroMode();
    static void SetMinusInfinityMode();
    static void SetPlusInfinityMode();

private:
    static void _SetNearestMode();
    static void _SetTowardZeroMode();
    static void _SetMinusInfinityMode();
    static void _SetPlusInfinityMode();
    static RoundingMode _GetRoundingMode();

    RoundingMode _OriginalRoundingMode;
};

#endif
