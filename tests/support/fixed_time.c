/* Stands in for the C library's time(): the calendar time is the value of
   RATMAT_FIXED_TIME, so that a program seeded from the clock draws a known
   sequence. Loaded into a program with LD_PRELOAD by the end-to-end tests. */
#define _POSIX_C_SOURCE 200809L
#include <stdlib.h>
#include <time.h>

time_t time(time_t *when) {
    const char *fixed = getenv("RATMAT_FIXED_TIME");
    time_t now;
    if (fixed != NULL) {
        now = (time_t)strtoll(fixed, NULL, 10);
    } else {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        now = ts.tv_sec;
    }
    if (when != NULL) *when = now;
    return now;
}
