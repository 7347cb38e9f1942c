// The environment that starts a program, and every process it starts, with
// its wall clock stopped at stamp ("YYYY-MM-DD hh:mm:ss", UTC) and its
// monotonic clock left running: libfaketime preloaded, without the
// faketime wrapper, whose semaphore and shared memory outlive a wrapper
// ended by a signal and fail a later one that gets the same process ID.
// A program of many threads (a browser) is also given waits, the library
// of testing/faked_waits.cc, which takes the timed waits of condition
// variables over from libfaketime, whose own can leave a process stuck
// for ever as it starts.
export function fakedtime(libfaketime, stamp, waits = null) {
  return {
    LD_PRELOAD: waits === null ? libfaketime : `${waits}:${libfaketime}`,
    FAKETIME: stamp,
    FAKETIME_DONT_FAKE_MONOTONIC: '1',
  };
}
