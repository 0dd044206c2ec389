/* A C host of the MSVC ABI, run under Wine: every check of CApiChecks.h in
 * the main thread and in four more at the same time. Hosted on Wine's
 * ucrtbase, or, with QORCLD_FREESTANDING, on kernel32 alone: output through
 * WriteFile, entry at HostEntry. */
#include <windows.h>

#include "CApiChecks.h"

#if defined(QORCLD_FREESTANDING)
/* Referred to by any code that uses floating point, defined by the C library
 * in a hosted program. */
int _fltused = 0;

static void Write(const char* text)
{
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, (DWORD)lstrlenA(text), &written, NULL);
}
#else
#include <stdio.h>

static void Write(const char* text)
{
    fputs(text, stdout);
}
#endif

enum { kThreadCount = 4 };

/* text, then value in hexadecimal, at line. */
static char* Append(char* line, const char* text)
{
    while (*text) *line++ = *text++;
    return line;
}

static char* AppendHex(char* line, uint64_t value)
{
    int shift;
    line = Append(line, "0x");
    for (shift = 60; shift >= 0; shift -= 4) *line++ = "0123456789abcdef"[(value >> shift) & 15];
    return line;
}

static void Report(const char* check, const char* name, uint64_t got, uint64_t expected)
{
    char line[512];
    char* end = Append(line, check);
    end = Append(end, ", ");
    end = Append(end, name);
    end = Append(end, ": ");
    end = AppendHex(end, got);
    end = Append(end, ", expected ");
    end = AppendHex(end, expected);
    end = Append(end, "\n");
    *end = '\0';
    Write(line);
}

static DWORD WINAPI RunChecks(LPVOID failures)
{
    *(int*)failures = CApiCheckAll(Report);
    return 0;
}

static int RunHost(void)
{
    HANDLE threads[kThreadCount];
    int failures[kThreadCount + 1] = {0};
    int total = 0, i;
    for (i = 0; i < kThreadCount; ++i) {
        threads[i] = CreateThread(NULL, 0, RunChecks, &failures[i], 0, NULL);
        if (threads[i] == NULL) return 2;
    }
    RunChecks(&failures[kThreadCount]);
    WaitForMultipleObjects(kThreadCount, threads, TRUE, INFINITE);
    for (i = 0; i < kThreadCount; ++i) CloseHandle(threads[i]);
    for (i = 0; i <= kThreadCount; ++i) total += failures[i];
    Write(total == 0 ? "every check passed in 5 threads\n" : "FAILED\n");
    return total == 0 ? 0 : 1;
}

#if defined(QORCLD_FREESTANDING)
void HostEntry(void)
{
    ExitProcess((UINT)RunHost());
}
#else
int main(void)
{
    return RunHost();
}
#endif
