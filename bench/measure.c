/* Runs a program a number of times one after another, each time with a file
 * as its standard input and /dev/null as its standard output, and prints
 * the wall time of all the runs together, in seconds, and the median and
 * the largest of the runs' peak resident sets, in KiB, as wait4 reports
 * them:
 *
 *     measure COUNT INPUT PROGRAM
 *
 * Every run must exit with status 0; anything else fails the measurement.
 * The peak of one run moves by a few hundred KiB from run to run, with
 * where the address space layout puts the program's pages; the median of
 * many runs is steady.
 * The helper is small on purpose: the kernel counts the pages the child
 * holds between fork and exec in its peak, so a big helper would raise the
 * figure of a small program. POSIX (fork, execv, wait4) and Linux's
 * ru_maxrss in KiB. */
#define _DEFAULT_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int by_size(const void *a, const void *b) {
  const long x = *(const long *)a;
  const long y = *(const long *)b;
  return (x > y) - (x < y);
}

static void fail(const char *what, const char *name) {
  fprintf(stderr, "measure: %s %s: %s\n", what, name, strerror(errno));
  exit(2);
}

int main(int argc, char **argv) {
  if (argc != 4 || atol(argv[1]) <= 0) {
    fprintf(stderr, "usage: measure COUNT INPUT PROGRAM\n");
    return 2;
  }
  const long count = atol(argv[1]);
  const char *input = argv[2];
  char *const args[] = {argv[3], NULL};

  const int null = open("/dev/null", O_WRONLY);
  if (null < 0) {
    fail("cannot open", "/dev/null");
  }
  long *peaks = malloc((size_t)count * sizeof *peaks);
  if (peaks == NULL) {
    fail("no memory for", argv[1]);
  }
  const double start = now();
  for (long i = 0; i < count; ++i) {
    const int in = open(input, O_RDONLY);
    if (in < 0) {
      fail("cannot open", input);
    }
    const pid_t child = fork();
    if (child < 0) {
      fail("cannot fork for", argv[3]);
    }
    if (child == 0) {
      if (dup2(in, STDIN_FILENO) < 0 || dup2(null, STDOUT_FILENO) < 0) {
        _exit(126);
      }
      close(in);
      close(null);
      execv(args[0], args);
      fprintf(stderr, "measure: cannot start %s: %s\n", args[0], strerror(errno));
      _exit(127);
    }
    close(in);
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child) {
      fail("cannot wait for", argv[3]);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      fprintf(stderr, "measure: %s did not exit with status 0 (wait status %d)\n", argv[3], status);
      return 1;
    }
    peaks[i] = usage.ru_maxrss;
  }
  const double elapsed = now() - start;
  qsort(peaks, (size_t)count, sizeof *peaks, by_size);
  printf("%.6f %ld %ld\n", elapsed, peaks[count / 2], peaks[count - 1]);
  free(peaks);
  return 0;
}
