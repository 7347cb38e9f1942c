// A library the web tests preload, before libfaketime, into the WebKit
// browser they start at a faked second: it takes the condition variables'
// timed waits over from libfaketime (0.9.10, Debian 12's). Under load, a
// page's process of that browser was found stuck for ever as it started:
// its main thread in libfaketime's pthread_cond_destroy (GTK's, opening
// the display), waiting for the lock that libfaketime's own timed waits
// take, while its other thread waited in one. libfaketime also returns at
// once from a wait on the monotonic clock when that clock is not faked.
//
// A timed wait on a condition variable of the real-time clock, whose
// deadline the program took from its faked clock, is given the deadline
// of the real clock that lies as far from the real now; one of the
// monotonic clock, which the tests leave unfaked, waits as asked. Which
// clock each condition variable has is kept here, under a lock of its own
// held only to look it up.
#include <dlfcn.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <limits>

namespace {

// The condition variables of the monotonic clock, by address: open
// addressing over a table no process of the browser fills.
constexpr std::size_t kSlots = std::size_t{1} << 14;
const void* const kFree = nullptr;
const int kGoneMark = 0;
const void* const kGone = &kGoneMark;
std::array<const void*, kSlots> monotonic{};
pthread_mutex_t table = PTHREAD_MUTEX_INITIALIZER;

std::size_t slot(const void* cond) {
  return (reinterpret_cast<std::uintptr_t>(cond) >> 3) % kSlots;
}

class Held {
 public:
  Held() { pthread_mutex_lock(&table); }
  ~Held() { pthread_mutex_unlock(&table); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
};

void remember(const void* cond) {
  const Held held;
  for (std::size_t n = 0, i = slot(cond); n < kSlots; ++n, i = (i + 1) % kSlots) {
    if (monotonic[i] == kFree || monotonic[i] == kGone || monotonic[i] == cond) {
      monotonic[i] = cond;
      return;
    }
  }
}

// Whether cond is of the monotonic clock; forgotten when erase is true.
bool known(const void* cond, bool erase) {
  const Held held;
  for (std::size_t n = 0, i = slot(cond); n < kSlots && monotonic[i] != kFree;
       ++n, i = (i + 1) % kSlots) {
    if (monotonic[i] == cond) {
      if (erase) {
        monotonic[i] = kGone;
      }
      return true;
    }
  }
  return false;
}

// The C library's own function name, past libfaketime's.
template <typename Function>
Function own(const char* name) {
  static void* const library = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
  return reinterpret_cast<Function>(dlvsym(library, name, "GLIBC_2.3.2"));
}

constexpr long kNano = 1000000000L;

}  // namespace

extern "C" {

int pthread_cond_init(pthread_cond_t* cond, const pthread_condattr_t* attr) {
  static const auto init =
      own<int (*)(pthread_cond_t*, const pthread_condattr_t*)>("pthread_cond_init");
  const int result = init(cond, attr);
  clockid_t clock = CLOCK_REALTIME;
  if (result == 0 && attr != nullptr && pthread_condattr_getclock(attr, &clock) == 0 &&
      clock == CLOCK_MONOTONIC) {
    remember(cond);
  }
  return result;
}

int pthread_cond_destroy(pthread_cond_t* cond) {
  static const auto destroy = own<int (*)(pthread_cond_t*)>("pthread_cond_destroy");
  known(cond, true);
  return destroy(cond);
}

int pthread_cond_timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex, const timespec* abstime) {
  static const auto timedwait =
      own<int (*)(pthread_cond_t*, pthread_mutex_t*, const timespec*)>("pthread_cond_timedwait");
  if (known(cond, false)) {
    return timedwait(cond, mutex, abstime);
  }
  // The faked now, through libfaketime, and the real one, past it.
  timespec faked{};
  timespec real{};
  clock_gettime(CLOCK_REALTIME, &faked);
  syscall(SYS_clock_gettime, CLOCK_REALTIME, &real);
  // As far ahead of the real now as the deadline is of the faked one; a
  // deadline beyond any clock's reach (a wait for ever) stays as it is.
  const long long ahead = static_cast<long long>(abstime->tv_sec) - faked.tv_sec;
  if (ahead > (std::numeric_limits<long long>::max() >> 1)) {
    return timedwait(cond, mutex, abstime);
  }
  long long seconds = real.tv_sec + ahead;
  long nanoseconds = real.tv_nsec + (abstime->tv_nsec - faked.tv_nsec);
  if (nanoseconds < 0) {
    nanoseconds += kNano;
    seconds -= 1;
  } else if (nanoseconds >= kNano) {
    nanoseconds -= kNano;
    seconds += 1;
  }
  if (seconds < 0) {
    seconds = 0;
    nanoseconds = 0;
  }
  const timespec deadline{static_cast<time_t>(seconds), nanoseconds};
  return timedwait(cond, mutex, &deadline);
}

}  // extern "C"
