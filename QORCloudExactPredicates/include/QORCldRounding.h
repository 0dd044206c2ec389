/// \file
/// Reads, sets and restores the calling thread's floating-point rounding
/// direction, with a per-thread record of the direction in force.
#ifndef QORCLD_ROUNDING_H
#define QORCLD_ROUNDING_H

#include "QORCldExport.h"

/// The calling thread's rounding direction: static setters, and a guard.
///
/// A guard: construction saves the direction in force, destruction puts it
/// back. The static setters change the direction only when the thread's record
/// names another one; the record is trusted, so a direction set behind this
/// class's back (a direct platform call) is not seen until the next
/// construction of a QORCldRounding in that thread.
///
/// The library's number types set a direction and never restore the previous
/// one: after interval arithmetic the thread rounds toward minus infinity, and
/// the exact predicates need round-to-nearest back (SetNearestMode, or the
/// destruction of a guard constructed before).
///
/// Everything acts on the calling thread alone: each thread has its own
/// direction and its own record, filled from its own direction before the
/// record is first consulted. No operation fails, allocates or reports an
/// error.
class QORCLD_EXPORT QORCldRounding
{
public:
    /// The four rounding directions. Stored as a 32-bit integer.
    enum RoundingMode : int {
        NearestMode = 0,       ///< to nearest, ties to even
        TowardZeroMode = 1,    ///< truncation
        MinusInfinityMode = 2, ///< downward
        PlusInfinityMode = 3   ///< upward
    };

    /// Saves the direction in force, and brings the thread's record up to
    /// date. Changes no direction.
    QORCldRounding();
    /// Saves the same direction as other; reads nothing from the hardware and
    /// leaves the record alone.
    QORCldRounding(const QORCldRounding& other);
    /// Replaces the saved direction by other's; returns this guard.
    QORCldRounding& operator=(const QORCldRounding& other);
    /// Restores the saved direction (see ResetOriginalMode).
    virtual ~QORCldRounding();

    /// Puts the saved direction back unless the thread's record already names
    /// it. The guard keeps its saved direction, so it can restore again.
    void ResetOriginalMode();

    /// \name Setters
    /// Each makes its direction the one in force for the calling thread,
    /// unless the thread's record already names it: then nothing at all
    /// happens, not even a platform call.
    ///@{

    /// Round to nearest, ties to even: what the exact predicates need.
    static void SetNearestMode();
    /// Round toward zero.
    static void SetTowardZeroMode();
    /// Round toward minus infinity: what the interval arithmetic sets.
    static void SetMinusInfinityMode();
    /// Round toward plus infinity.
    static void SetPlusInfinityMode();
    ///@}

private:
    // Each sets its direction unconditionally and records it.
    static void _SetNearestMode();
    static void _SetTowardZeroMode();
    static void _SetMinusInfinityMode();
    static void _SetPlusInfinityMode();
    // The direction in force, read from the platform.
    static RoundingMode _GetRoundingMode();

    // The thread's record, _CurrentRoundingMode, is kept inside the library:
    // per-thread data cannot be part of a DLL interface.
    RoundingMode _OriginalRoundingMode;
};

#endif
