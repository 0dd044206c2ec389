// Rounding-direction control of the calling thread and its per-thread record.
#include "QORCldRounding.h"

#include "rounding/RoundingPlatform.h"
#include "rounding/RoundingRecord.h"

namespace qorcld {
// It is trusted: the setters consult it alone before touching the platform.
QORCLD_THREAD_LOCAL QORCldRounding::RoundingMode _CurrentRoundingMode = kUnreadRoundingMode;
} // namespace qorcld

namespace {

using qorcld::_CurrentRoundingMode;

// Whether the record names mode; a thread's first look fills its record.
// A record that names mode costs the one comparison.
inline bool RecordNames(QORCldRounding::RoundingMode mode)
{
    if (_CurrentRoundingMode == mode) return true;
    return _CurrentRoundingMode == qorcld::kUnreadRoundingMode
           && qorcld::ReadRoundingRecord() == mode;
}

// The record is set whether or not the platform call succeeded.
inline void SetAndRecord(QORCldRounding::RoundingMode mode)
{
    qorcld::PlatformSetRoundingMode(mode);
    _CurrentRoundingMode = mode;
}

} // namespace

namespace qorcld {

QORCldRounding::RoundingMode ReadRoundingRecord()
{
    _CurrentRoundingMode = PlatformGetRoundingMode();
    return _CurrentRoundingMode;
}

QORCldRounding::RoundingMode CurrentRoundingRecord()
{
    return _CurrentRoundingMode;
}

} // namespace qorcld

QORCldRounding::QORCldRounding()
{
    _CurrentRoundingMode = _GetRoundingMode();
    _OriginalRoundingMode = _CurrentRoundingMode;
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
    case NearestMode: _SetNearestMode(); break;
    case TowardZeroMode: _SetTowardZeroMode(); break;
    case MinusInfinityMode: _SetMinusInfinityMode(); break;
    case PlusInfinityMode: _SetPlusInfinityMode(); break;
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
