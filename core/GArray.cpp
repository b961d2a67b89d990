/*
 * Writes the single log line that a failed GArray growth produces, as an error in the default log.
 */
#include "core/GArray.h"

#include <cinttypes>

#include "core/GHtmlLog.h"

void ReportArrayGrowthFailure(uint64_t capacity, size_t elementSize) {
    GDefaultHtmlLog::Instance().Error(
        "An array could not grow to %" PRIu64 " elements of %zu bytes; the element that needed the room is "
        "dropped, and so is every further one until the array is emptied",
        capacity, elementSize);
}
