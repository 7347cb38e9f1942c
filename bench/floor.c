/* The floor the drill is measured against: a plain C program with the
 * drill's input and output and nothing else. It prints a welcome, then over
 * and over a question, flushes, reads the answer with fgets and prints a
 * feedback line. Every other answer is taken as wrong: a wrong answer shows
 * the right pairing and reads one more line, the pause, as the drill does.
 * Every 20 questions it prints a final score. Its texts are long enough
 * that it writes a little more per line it reads than the drill does on the
 * benchmark's input (bench/run prints both). At the end of the input it
 * prints a line break and exits with status 0. Its line is as long as the
 * drill's answer line: bench/run defines LINE_SIZE from the drill's figure,
 * which CMake reads from glossary/glossary.h. */
#include <stdio.h>

#ifndef LINE_SIZE
#error "LINE_SIZE, the drill's answer line with its closing zero, is defined by bench/run"
#endif
#define BLOCK 20

struct entry {
  const char *term;
  const char *meaning;
};

static const struct entry entries[] = {
    {"allegro", "120-168 fast: a quick, bright and lively tempo"},
    {"diminuendo", "becoming gradually softer, little by little, bar by bar"},
    {"una corda", "one string: press the soft (left) pedal of the piano"},
    {"sforzando, sf, sfz ", "a sudden strong accent on a single note or chord"},
    {"ottava; 8va", "octave: play an octave higher than written (lower when marked below)"},
    {"allargando", "broadening: becoming gradually slower and fuller in tone"},
    {"ritenuto", "held back: suddenly slower, at once and not by degrees"},
};

#define ENTRIES (sizeof entries / sizeof entries[0])

static char line[LINE_SIZE];

/* Flushes what is printed, then reads one line; 0 at the end of the input. */
static int answer(void) {
  fflush(stdout);
  return fgets(line, (int)sizeof line, stdin) != NULL;
}

static int percent(int right, int asked) { return asked > 0 ? right * 100 / asked : 0; }

int main(void) {
  unsigned long n = 0;
  int right = 0;
  int asked = 0;

  printf("Welcome to the floor -- a program with the drill's input and output\n");
  printf("Each block has %d questions. (Every other answer counts as wrong)\n", BLOCK);
  printf("It reads lines until the input ends, then prints a line break.\n");
  printf("Level 1:  True and False\n");
  printf("If the given definition is CORRECT enter 'T' or 't' or '1'\n");
  printf("If the given definition is WRONG enter 'F' or 'f' or '0'\n");
  for (;;) {
    const struct entry *shown = &entries[n % ENTRIES];
    const struct entry *asked_about = &entries[(n * 3 + 1) % ENTRIES];
    printf("'%s' = '%s' (1/0)>> ", asked_about->term, shown->meaning);
    if (!answer()) {
      break;
    }
    ++asked;
    if (n % 2 == 0) {
      ++right;
      printf("CORRECT (%d/%d : %d%%)\n\n", right, asked, percent(right, asked));
    } else {
      printf("WRONG (%d/%d : %d%%) ---------------------- ", right, asked, percent(right, asked));
      printf("\n '%s' = '%s' (OK?) ", asked_about->term, asked_about->meaning);
      if (!answer()) {
        break;
      }
      printf("\n");
    }
    if (asked == BLOCK) {
      printf("\n***** FINAL SCORE: (%d/%d : %d%%) ***** \n Restarting...\n", right, asked,
             percent(right, asked));
      right = 0;
      asked = 0;
    }
    ++n;
  }
  printf("\n");
  return 0;
}
