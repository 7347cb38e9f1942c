// The console the dialogue talks through, and the answer line every prompt
// reads into.
#ifndef BRILLOWEN_QUIZ_CONSOLE_H_
#define BRILLOWEN_QUIZ_CONSOLE_H_

#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string_view>

#include "glossary/glossary.h"

namespace brillowen {

// Size of the answer line, its closing zero included: one read takes at
// most kTextWidth characters, and a glossary text fits.
inline constexpr std::size_t kLineSize = kTextWidth + 1;

// The answer line: the characters taken by the latest read, closed by a zero.
extern std::array<char, kLineSize> b;

// Most characters one formatted print may write: room for the longest
// prompt, which shows two glossary texts.
inline constexpr std::size_t kSayWidth = 3 * kLineSize;

// How a read ended: `error` is 0 when a line was read or the input had
// ended, else the errno value of the failure.
struct Read {
  bool line;
  int error;
};

// What a read waits for: the answer to a true/false question, to a
// multiple-choice question, or Enter at a pause.
enum class Wait { truefalse, choice, pause };

// What the text the drill prints next shows, up to the next cue or read.
enum class Cue {
  truefalse,  // a true/false question: its one line, the prompt
  choice,     // a multiple-choice question: the term's line, a line a slot, the prompt
  right,      // the verdict on a right answer
  wrong,      // the verdict on a wrong answer, then the right pairing and its pause
  passed,     // the report of a block that passes its level
  failed,     // the report of a block that fails it
  restart,    // the report the restart key asks for, which decides nothing
  levelup,    // the lines that open Level 2
  win,        // the lines of a game won, and its pause unless dad follows
  dad,        // the line that sends for dad, and its pause
};

// The names of cues and waits, spelt as their enumerators are.
std::string_view name(Cue what);
std::string_view name(Wait what);

// Where the game stands, as the drill keeps it.
struct Standing {
  int level;      // 1 or 2
  int question;   // of the block: 1 to questions, 0 before a level's first
  int questions;  // in a block
  int right;      // answered right in the block, since its start or the restart key
  int asked;      // asked in the block, likewise
  int wins;       // games won
  int dadwins;    // the win that sends for dad
  friend bool operator==(const Standing&, const Standing&) = default;
};

// Where the dialogue reads its answers and writes what it prints.
class Console {
 public:
  Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  Console(Console&&) = delete;
  Console& operator=(Console&&) = delete;
  virtual ~Console() = default;

  // Writes text to the dialogue as it stands.
  virtual void write(std::string_view text) = 0;
  // Writes to the dialogue what vprintf would print of format and args, at
  // most kSayWidth characters; by default in one write().
  virtual void vformat(const char* format, std::va_list args);
  // Makes everything written so far visible. Returns 0 when all of it
  // reached its destination, else the errno value of the first failure to
  // write it; once writing has failed, every later flush reports it.
  virtual int flush() = 0;
  // Reads as fgets does: into line the characters up to and including the
  // next line break, but at most line.size() - 1 of them, then a zero. A
  // last line without a line break is a line too.
  virtual Read read(std::span<char> line) = 0;
  // Writes text to the error stream.
  virtual void complain(std::string_view text) = 0;
  // Told what the text written next shows, and where the game stands then;
  // ignored by default.
  virtual void cue(Cue what, const Standing& where);
  // Told, just after the cue of a question or a verdict, the glossary
  // texts its text shows: the entry whose term is asked, by its index in
  // dic, and beside its term the meaning a true/false question shows, each
  // slot's meaning of a multiple-choice question in slot order, or at a
  // verdict the term's own meaning. The texts last only for the call.
  // Ignored by default.
  virtual void shows(int entry, std::span<const std::string_view> meanings);
  // Told what the next read waits for, and where the game stands then,
  // before the flush that precedes it; ignored by default.
  virtual void awaits(Wait what, const Standing& where);
};

// The console on standard streams: the dialogue on out, answers from in,
// complaints on err.
class StdConsole final : public Console {
 public:
  StdConsole(std::FILE* in, std::FILE* out, std::FILE* err) : in_(in), out_(out), err_(err) {}
  void write(std::string_view text) override;
  int flush() override;
  Read read(std::span<char> line) override;
  void complain(std::string_view text) override;

 private:
  // Keeps errno as the first failure to write left it.
  void failed();

  std::FILE* in_;
  std::FILE* out_;
  std::FILE* err_;
  int error_ = 0;  // the errno value of the first failure to write, or 0
};

// Points the dialogue at console until it is pointed elsewhere. Nothing is
// written or read before this is called.
void useconsole(Console& console);

// The console the dialogue uses now.
Console& console();

// Thrown by readline() when the input has ended.
struct InputEnded {};

// Thrown by readline() when reading the input failed; `error` is the errno
// value the read left.
struct InputFailed {
  int error;
};

// Thrown by readline() when what was written before it could not be
// shown; `error` is the errno value of the failure.
struct OutputFailed {
  int error;
};

// Prints on the console as printf would. The format is always a literal of
// the program's own; glossary texts and answers only ever fill its fields.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void say(const char* format, ...);  // NOLINT(cert-dcl50-cpp): checked like printf by the compiler

// Prints text on the console as it stands.
void put(std::string_view text);

// Tells the console what the text printed next shows (Console::cue).
void cue(Cue what, const Standing& where);

// Tells the console the glossary texts the text cued last shows
// (Console::shows).
void shows(int entry, std::span<const std::string_view> meanings);

// Tells the console what the read waits for (Console::awaits) and flushes
// it so that every prompt is visible, then reads one answer line into b
// (see Console::read); what is left of a longer line stays for the next
// read. Throws OutputFailed, before reading anything, when the flush
// fails; InputEnded when nothing is left to read and InputFailed when the
// read fails.
void readline(Wait what, const Standing& where);

}  // namespace brillowen

#endif  // BRILLOWEN_QUIZ_CONSOLE_H_
