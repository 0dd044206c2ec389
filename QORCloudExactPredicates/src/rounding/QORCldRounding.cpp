// Rounding-direction control of the calling thread and its per-thread record.
#include "QORCldRounding.h"

#include "rounding/PlatformRounding.h"
#include "rounding/RoundingRecord.h"

// The thread's record (qorcld::RecordedRoundingMode) is trusted: the setters
// consult it alone before touching the platform.
namespace {

// Whether the record names mode; a thread's first look fills its record.
// A record that names mode costs the one comparison.
inline bool RecordNames(QORCldRounding::RoundingMode mode)
{
    const QORCldRounding::RoundingMode recorded = qorcld::RecordedRoundingMode();
    if (recorded == mode) return true;
    return recorded == qorcld::kUnreadRoundingMode && qorcld::RefreshRoundingRecord() == mode;
}

// The record is set whether or not the platform call succeeded.
inline void SetAndRecord(QORCldRounding::RoundingMode mode)
{
    qorcld::PlatformSetRoundingMode(mode);
    qorcld::RecordRoundingMode(mode);
}

} // namespace

QORCldRounding::QORCldRounding()
{
    _OriginalRoundingMode = _GetRoundingMode();
    qorcld::RecordRoundingMode(_OriginalRoundingMode);
}

QORCldRounding::QORCldRounding(const QORCldRounding& other)
    : _OriginalRoundingMode(other._OriginalRoundingMode)
{
}

QORCldRounding& QORCldRounding::operator=(const QORCldRounding& other)
{
    _OriginalRoundingMode = other._OriginalRoundingMode;
    return *this;
}

QORCldRounding::~QORCldRounding()
{
    ResetOriginalMode();
}

void QORCldRounding::ResetOriginalMode()
{
    if (RecordNames(_OriginalRoundingMode)) return;
    switch (_OriginalRoundingMode) {
    case NearestMode:
        _SetNearestMode();
        break;
    case TowardZeroMode:
        _SetTowardZeroMode();
        break;
    case MinusInfinityMode:
        _SetMinusInfinityMode();
        break;
    case PlusInfinityMode:
        _SetPlusInfinityMode();
        break;
    }
}

void QORCldRounding::SetNearestMode()
{
    if (!RecordNames(NearestMode)) _SetNearestMode();
}

void QORCldRounding::SetTowardZeroMode()
{
    if (!RecordNames(TowardZeroMode)) _SetTowardZeroMode();
}

void QORCldRounding::SetMinusInfinityMode()
{
    if (!RecordNames(MinusInfinityMode)) _SetMinusInfinityMode();
}

void QORCldRounding::SetPlusInfinityMode()
{
    if (!RecordNames(PlusInfinityMode)) _SetPlusInfinityMode();
}

void QORCldRounding::_SetNearestMode()
{
    SetAndRecord(NearestMode);
}

void QORCldRounding::_SetTowardZeroMode()
{
    SetAndRecord(TowardZeroMode);
}

void QORCldRounding::_SetMinusInfinityMode()
{
    SetAndRecord(MinusInfinityMode);
}

void QORCldRounding::_SetPlusInfinityMode()
{
    SetAndRecord(PlusInfinityMode);
}

QORCldRounding::RoundingMode QORCldRounding::_GetRoundingMode()
{
    return qorcld::PlatformGetRoundingMode();
}
