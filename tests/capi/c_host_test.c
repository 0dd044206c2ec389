/* A C host of the C interface, built with the library's own compiler: every
 * function against the shared cases, in the main thread and in four more at
 * the same time. */
#define _POSIX_C_SOURCE 200809L

#include <inttypes.h>
#include <pthread.h>
#include <stdio.h>

#include "CApiChecks.h"

enum { kThreadCount = 4 };

static void Report(const char* check, const char* name, uint64_t got, uint64_t expected)
{
    printf("%s, %s: 0x%016" PRIx64 ", expected 0x%016" PRIx64 "\n", check, name, got, expected);
}

static void* RunChecks(void* failures)
{
    *(int*)failures = CApiCheckAll(Report);
    return NULL;
}

int main(void)
{
    pthread_t threads[kThreadCount];
    int failures[kThreadCount + 1] = {0};
    int total = 0, i;
    for (i = 0; i < kThreadCount; ++i)
        if (pthread_create(&threads[i], NULL, RunChecks, &failures[i]) != 0) return 2;
    RunChecks(&failures[kThreadCount]);
    for (i = 0; i < kThreadCount; ++i) pthread_join(threads[i], NULL);
    for (i = 0; i <= kThreadCount; ++i) total += failures[i];
    printf("%d threads, %u predicate and %u interval cases: %d failures\n", kThreadCount + 1,
           (unsigned)CAPI_PREDICATE_CASE_COUNT, (unsigned)CAPI_INTERVAL_CASE_COUNT, total);
    return total == 0 ? 0 : 1;
}
