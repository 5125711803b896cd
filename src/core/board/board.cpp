/*
 * Finds a fixed pin code by a linear scan of seven entries; 558 alone yields an information-only
 * pin, the others negative byte numbers.
 */
#include "core/board/board.h"

namespace {
const FixedPinCode kFixedPins[] = {
    { 555, "Общ. станка", -1 }, { 556, "+24V", -2 },  { 557, "-------", -3 }, { 558, "*", Pin::kInfoOnlyByte },
    { 559, "Ключ", -4 },        { 560, "~110V", -5 }, { 561, "   ", -6 },
};
} // namespace

const FixedPinCode *fixedPinForCode(int code)
{
    for (const FixedPinCode &entry : kFixedPins) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}
