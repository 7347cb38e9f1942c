// The environment that starts a program, and every process it starts, with
// its wall clock stopped at stamp ("YYYY-MM-DD hh:mm:ss", UTC) and its
// monotonic clock left running: libfaketime preloaded, without the
// faketime wrapper, whose semaphore and shared memory outlive a wrapper
// ended by a signal and fail a later one that gets the same process ID.
export function fakedtime(libfaketime, stamp) {
  return {
    LD_PRELOAD: libfaketime,
    FAKETIME: stamp,
    FAKETIME_DONT_FAKE_MONOTONIC: '1',
  };
}
