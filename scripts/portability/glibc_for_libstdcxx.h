// Forced in front of every source in the strict POSIX pass: the glibc functions that libstdc++'s
// own headers call but that glibc declares only with _GNU_SOURCE. The sources themselves may
// still use nothing beyond POSIX.
#pragma once
#include <pthread.h>
#include <time.h>

extern "C" {
int pthread_cond_clockwait(pthread_cond_t*, pthread_mutex_t*, clockid_t, const struct timespec*);
int pthread_mutex_clocklock(pthread_mutex_t*, clockid_t, const struct timespec*);
int pthread_rwlock_clockrdlock(pthread_rwlock_t*, clockid_t, const struct timespec*);
int pthread_rwlock_clockwrlock(pthread_rwlock_t*, clockid_t, const struct timespec*);
}
