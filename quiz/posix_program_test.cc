// Plays the built program through pipes, the way a shell script would,
// and on a pseudo-terminal, the way a child at a keyboard would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef BRILLOWEN_PTY_HEADER
#include BRILLOWEN_PTY_HEADER
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/dialogue.h"
#include "testing/good_player.h"
#include "testing/keep_transcript.h"
#include "testing/transcript.h"

// The environment, which POSIX leaves to the program to declare.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace brillowen {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kPatience{10000};

// What the program prints before its first prompt.
std::string firstlines() { return dialogue::welcome() + std::string(dialogue::kLevel1); }

// The words that start the program: its path, after the emulator and its
// options (BRILLOWEN_LAUNCHER, blank-separated) where it was built for
// another processor.
std::vector<std::string> command() {
  std::vector<std::string> words;
  std::istringstream launcher(BRILLOWEN_LAUNCHER);
  for (std::string word; launcher >> word;) {
    words.push_back(word);
  }
  words.emplace_back(BRILLOWEN_BINARY);
  return words;
}

// The words as the exec functions take them, pointing into words.
std::vector<char*> cwords(std::vector<std::string>& words) {
  std::vector<char*> c;
  c.reserve(words.size() + 1);
  for (std::string& w : words) {
    c.push_back(w.data());
  }
  c.push_back(nullptr);
  return c;
}

bool endswith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Every read of the program follows one of these prompts.
bool atprompt(std::string_view text) {
  return endswith(text, ">> ") || endswith(text, dialogue::kOk);
}

// Appends what fd has to give before deadline; false at its end or time.
bool readsome(int fd, std::string& to, Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
  pollfd p{fd, POLLIN, 0};
  if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
    return false;
  }
  std::array<char, 65536> buffer{};
  const ssize_t n = read(fd, buffer.data(), buffer.size());
  if (n <= 0) {
    return false;
  }
  to.append(buffer.data(), static_cast<std::size_t>(n));
  return true;
}

// The wait status of the child pid once it ends, before deadline; pid is
// then cleared. nullopt when it is still running.
std::optional<int> reap(pid_t& pid, Clock::time_point deadline) {
  int status = 0;
  while (Clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return status;
    }
    usleep(1000);
  }
  return std::nullopt;
}

// Kills the child pid, if it still runs, and waits for it.
void stop(pid_t pid) {
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

// A pipe whose ends are not inherited by programs this one starts.
std::array<int, 2> closingpipe() {
  std::array<int, 2> ends{-1, -1};
  if (pipe(ends.data()) != 0 || fcntl(ends[0], F_SETFD, FD_CLOEXEC) != 0 ||
      fcntl(ends[1], F_SETFD, FD_CLOEXEC) != 0) {
    throw std::runtime_error("pipe");
  }
  return ends;
}

// Where the program's standard error goes.
enum class Errors { apart, withoutput };

// Where the program's standard output goes: a pipe that next() and
// finish() read; a pipe whose reader has gone before the program starts,
// with SIGPIPE ignored as this test ignores it, or at its default, as a
// shell leaves it; /dev/full, where every write finds no space left;
// nowhere, the descriptor closed.
enum class Output { pipe, readergone, readergonesigpipe, full, closed };

// The built program, running with its standard streams on pipes.
class Program {
 public:
  // Starts the program; its standard input is the file at stdinpath when
  // one is given, else a pipe that type() writes to. Its standard output
  // goes where output says, and its standard error has a pipe of its own,
  // or shares the output's pipe.
  explicit Program(const std::vector<std::string>& args = {},
                   std::optional<std::string> stdinpath = std::nullopt,
                   Errors errors = Errors::apart, Output output = Output::pipe) {
    std::signal(SIGPIPE, SIG_IGN);
    std::array<int, 2> in{-1, -1};
    if (stdinpath) {
      in[0] = open(stdinpath->c_str(), O_RDONLY | O_CLOEXEC);
      if (in[0] < 0) {
        throw std::runtime_error("open " + *stdinpath);
      }
    } else {
      in = closingpipe();
    }
    const std::array<int, 2> out = closingpipe();
    const std::array<int, 2> err = closingpipe();
    const bool readergone = output == Output::readergone || output == Output::readergonesigpipe;
    if (readergone) {
      close(out[0]);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    if (output == Output::full) {
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    } else if (output == Output::closed) {
      posix_spawn_file_actions_addclose(&actions, 1);
    } else {
      posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    }
    posix_spawn_file_actions_adddup2(&actions, errors == Errors::apart ? err[1] : out[1], 2);
    std::vector<std::string> argv = command();
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv = cwords(argv);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (output == Output::readergonesigpipe) {
      sigset_t sigpipe;
      sigemptyset(&sigpipe);
      sigaddset(&sigpipe, SIGPIPE);
      posix_spawnattr_setsigdefault(&attributes, &sigpipe);
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }
    const int spawned = posix_spawn(&pid_, cargv[0], &actions, &attributes, cargv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (stdinpath) {
      inputfile_ = in[0];
    } else {
      close(in[0]);
      input_ = in[1];
    }
    close(out[1]);
    close(err[1]);
    output_ = readergone ? -1 : out[0];
    errors_ = err[0];
    if (spawned != 0) {
      throw std::runtime_error("posix_spawn");
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() {
    stop(pid_);
    closeinput();
    closeoutput();
    close(errors_);
    if (inputfile_ >= 0) {
      close(inputfile_);
    }
  }

  void type(std::string_view text) {
    typed_ += text;
    while (!text.empty()) {
      const ssize_t n = write(input_, text.data(), text.size());
      if (n < 0 && errno == EINTR) {
        continue;
      }
      ASSERT_GT(n, 0) << "the program stopped reading";
      text.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  void closeinput() {
    if (input_ >= 0) {
      close(input_);
      input_ = -1;
    }
  }

  // Stops reading the output: the program's reader is gone.
  void closeoutput() {
    if (output_ >= 0) {
      close(output_);
      output_ = -1;
    }
  }

  // The output printed since the last call, read until it stops at a
  // prompt or the output ends; empty when nothing came in time.
  std::string next() {
    std::string chunk;
    const auto deadline = Clock::now() + kPatience;
    while (!atprompt(chunk) && readsome(output_, chunk, deadline)) {
    }
    transcript_ += chunk;
    return chunk;
  }

  // Waits for the program to end, reading the rest of its output; returns
  // its wait status, or nullopt when it did not end in time.
  std::optional<int> finish(milliseconds limit = kPatience) {
    const auto deadline = Clock::now() + limit;
    while (output_ >= 0 && readsome(output_, transcript_, deadline)) {
    }
    while (readsome(errors_, errtext_, deadline)) {
    }
    return reap(pid_, deadline);
  }

  // How much of the file given as its standard input the program read.
  [[nodiscard]] off_t inputread() const { return lseek(inputfile_, 0, SEEK_CUR); }

  [[nodiscard]] const std::string& transcript() const { return transcript_; }
  [[nodiscard]] const std::string& errors() const { return errtext_; }
  [[nodiscard]] const std::string& typed() const { return typed_; }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int inputfile_ = -1;
  int output_ = -1;
  int errors_ = -1;
  std::string typed_;
  std::string transcript_;
  std::string errtext_;
};

// The failures recorded so far in the running test.
int failures() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Declared after the session it watches: when a failure comes between its
// start and its end, keeps what was typed and printed in the build tree.
class KeepOnFailure {
 public:
  KeepOnFailure(std::string name, const std::string& typed, const std::string& printed)
      : name_(std::move(name)), typed_(typed), printed_(printed), before_(failures()) {}
  KeepOnFailure(const KeepOnFailure&) = delete;
  KeepOnFailure& operator=(const KeepOnFailure&) = delete;
  ~KeepOnFailure() {
    if (failures() > before_) {
      ADD_FAILURE() << name_ << ": "
                    << keeptranscript("posix_program_test_" + name_, typed_, printed_);
    }
  }

 private:
  std::string name_;
  const std::string& typed_;
  const std::string& printed_;
  int before_;
};

TEST(Binary, PlaysAFirstBlockByteForByte) {
  Program program;
  const KeepOnFailure keep("first_block", program.typed(), program.transcript());
  // 20 answers and their pauses at most before the block's report.
  bool reported = false;
  for (int reads = 0; reads < 41 && !reported; ++reads) {
    // Each prompt must be on the pipe before its answer is typed.
    const std::string chunk = program.next();
    ASSERT_TRUE(atprompt(chunk)) << "no prompt came: " << chunk;
    // At the report the block is over, and the next one waits for its first answer.
    reported = chunk.find(dialogue::kReport.substr(1)) != std::string::npos;
    if (!reported) {
      program.type(endswith(chunk, dialogue::kOk) ? "\n" : "T\n");
    }
  }
  ASSERT_TRUE(reported) << "no report after 20 answers";
  program.closeinput();
  const std::optional<int> status = program.finish();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(program.transcript().starts_with(firstlines()));
  EXPECT_EQ(checktranscript(program.typed(), program.transcript()), "");
}

// Plays well until the program waits at a prompt for which stop says yes,
// then closes the input there.
void playuntil(Program& program, bool (*stop)(std::string_view)) {
  for (int answers = 0; answers < 1000; ++answers) {
    const std::string chunk = program.next();
    ASSERT_TRUE(atprompt(chunk)) << "no prompt came: " << chunk;
    if (stop(chunk)) {
      program.closeinput();
      return;
    }
    std::string answer = goodanswer(chunk);
    if (answers == 1) {
      // The second answer, at a true/false prompt, is wrong: the way
      // through a WRONG pause.
      answer = answer == "T\n" ? "F\n" : "T\n";
    }
    program.type(answer);
  }
  FAIL() << "the prompt never came";
}

TEST(Binary, EndOfInputAtEveryReadEndsWithStatusZero) {
  struct Case {
    const char* where;
    bool (*stop)(std::string_view);
  };
  const auto cases = std::to_array<Case>({
      {"true_false_prompt", [](std::string_view c) { return endswith(c, dialogue::kTrueFalse); }},
      {"WRONG_pause",
       [](std::string_view c) {
         return c.starts_with(dialogue::kWrong) && endswith(c, dialogue::kOk);
       }},
      {"multiple_choice_prompt",
       [](std::string_view c) { return endswith(c, dialogue::kChoicePrompt); }},
      {"end_of_game_pause",
       [](std::string_view c) {
         return endswith(c, std::string(dialogue::kPlayAgain) + "\n" + std::string(dialogue::kOk));
       }},
  });
  for (const Case& c : cases) {
    Program program;
    const KeepOnFailure keep(c.where, program.typed(), program.transcript());
    playuntil(program, c.stop);
    const std::size_t printed = program.transcript().size();
    const std::optional<int> status = program.finish(milliseconds(5000));
    ASSERT_TRUE(status) << c.where << ": still running after its input ended";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << c.where;
    EXPECT_EQ(program.transcript().substr(printed), "\n") << c.where;
    EXPECT_EQ(program.errors(), "") << c.where;
  }
}

TEST(Binary, AReadErrorEndsWithStatusOneAndAMessageAfterTheLastLineBreak) {
  const std::string complaint =
      "brillowen: cannot read standard input: " + std::string(std::strerror(EISDIR)) + "\n";
  // A directory cannot be read. Both streams share one pipe, so that the
  // order in which they were written shows.
  Program together({}, "/", Errors::withoutput);
  std::optional<int> status = together.finish();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
  EXPECT_TRUE(together.transcript().starts_with(firstlines()));
  EXPECT_TRUE(endswith(together.transcript(), std::string(dialogue::kTrueFalse) + "\n" + complaint))
      << together.transcript();

  // Apart, the complaint is all of standard error and none of the output.
  Program apart({}, "/", Errors::apart);
  status = apart.finish();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
  EXPECT_EQ(apart.errors(), complaint);
  EXPECT_TRUE(apart.transcript().starts_with(firstlines()));
  EXPECT_TRUE(endswith(apart.transcript(), std::string(dialogue::kTrueFalse) + "\n"))
      << apart.transcript();
  EXPECT_EQ(checktranscript("", apart.transcript()), "");
}

// Output that cannot be written ends the program with status 1 and one
// line on standard error that names the error, and before it reads an
// answer that it could not show: a full disk, a closed standard output, a
// pipe whose reader has gone while SIGPIPE is ignored, from the start or
// after the first prompt. Where SIGPIPE is at its default, the signal
// ends the program, silently, as it ends any other in a shell's pipeline.
TEST(Binary, OutputThatCannotBeWrittenEndsWithStatusOneAndOneLine) {
  const std::string answers = "posix_program_test_unseen_answers.in";
  std::ofstream(answers) << std::string(200, 'T') << "\nF\nT\n";
  struct Case {
    const char* name;
    Output output;
    int error;
  };
  const auto cases = std::to_array<Case>({
      {"dev_full", Output::full, ENOSPC},
      {"closed", Output::closed, EBADF},
      {"reader_gone", Output::readergone, EPIPE},
  });
  for (const Case& c : cases) {
    Program program({}, answers, Errors::apart, c.output);
    const std::optional<int> status = program.finish();
    ASSERT_TRUE(status) << c.name << ": still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << c.name;
    EXPECT_EQ(program.errors(), dialogue::cannotwrite(c.error)) << c.name;
    EXPECT_EQ(program.inputread(), 0) << c.name << ": an answer was read";
  }

  Program signalled({}, answers, Errors::apart, Output::readergonesigpipe);
  const std::optional<int> ended = signalled.finish();
  ASSERT_TRUE(ended) << "still running";
  EXPECT_TRUE(WIFSIGNALED(*ended) && WTERMSIG(*ended) == SIGPIPE) << *ended;
  EXPECT_EQ(signalled.errors(), "");

  // The reader goes once the first prompt is shown: the feedback to the
  // answer typed then is the output that fails.
  Program program;
  ASSERT_TRUE(endswith(program.next(), dialogue::kTrueFalse));
  program.closeoutput();
  program.type("T\nT\nT\n");
  program.closeinput();
  const std::optional<int> status = program.finish();
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
  EXPECT_EQ(program.errors(), dialogue::cannotwrite(EPIPE));
}

// The meaning that slot shows in the multiple-choice question that ends
// chunk.
std::string_view shownat(std::string_view chunk, int slot) {
  const std::string tag = "\t[" + std::to_string(slot) + "]";
  std::string_view shown = chunk.substr(chunk.rfind(tag) + tag.size());
  shown.remove_prefix(shown.find(dialogue::kQuote) + dialogue::kQuote.size());
  return shown.substr(0, shown.find(dialogue::kLineEnd));
}

// Answer numbers are decimal, with an optional sign: "0x1" and "0X3" read
// as 0, and "+2" as 2. Each is typed where the base decides the verdict:
// "0x1" in slots 0 and 1, "0X3" in slots 0 and 3, "+2" in slot 2, until
// every slot has come twice. The number read is right where its slot shows
// the term's meaning: the right slot, or a wrong one that shows the same
// meaning, drawn from a term that shares it.
TEST(Binary, ReadsAnswerNumbersAsDecimalsWithASign) {
  Program program;
  const KeepOnFailure keep("decimal_answers", program.typed(), program.transcript());
  std::array<int, 4> seen{};
  std::string_view typed;
  std::optional<bool> due;  // whether the number typed last is to be right
  for (int reads = 0; reads < 400 && *std::min_element(seen.begin(), seen.end()) < 2; ++reads) {
    const std::string chunk = program.next();
    ASSERT_TRUE(atprompt(chunk)) << "no prompt came: " << chunk;
    if (due) {
      EXPECT_TRUE(chunk.starts_with(*due ? dialogue::kCorrect : dialogue::kWrong))
          << "\"" << typed << "\": " << chunk;
      due.reset();
    }
    if (!endswith(chunk, dialogue::kChoicePrompt)) {
      // Level 1 played well, and every pause taken.
      program.type(goodanswer(chunk));
      continue;
    }
    const int slot = goodanswer(chunk)[0] - '0';
    ++seen.at(static_cast<std::size_t>(slot));
    constexpr std::array<std::string_view, 4> kTyped = {"0x1", "0x1", "+2", "0X3"};
    typed = slot == 0 && seen[0] % 2 == 0 ? "0X3" : kTyped.at(static_cast<std::size_t>(slot));
    program.type(std::string(typed) + "\n");
    due = shownat(chunk, typed == "+2" ? 2 : 0) == shownat(chunk, slot);
  }
  EXPECT_GE(*std::min_element(seen.begin(), seen.end()), 2) << "a slot never came twice";
  program.closeinput();
  const std::optional<int> status = program.finish();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_EQ(checktranscript(program.typed(), program.transcript()), "");
}

TEST(Binary, IgnoresItsArguments) {
  Program program({"--help", "-x"}, "/dev/null");
  const std::optional<int> status = program.finish();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(program.transcript().starts_with(firstlines()));
  EXPECT_TRUE(endswith(program.transcript(), std::string(dialogue::kTrueFalse) + "\n"));
}

TEST(Binary, HostileLinesAreJudgedByTheRules) {
  struct Case {
    const char* name;
    std::string input;
  };
  const auto cases = std::to_array<Case>({
      {"line_of_10000_characters", std::string(10000, 'T') + "\nT\nF\n"},
      {"nul_bytes_and_bytes_above_127",
       std::string("T\0\xff\x80\n", 5) + std::string("\0T\n", 3) + "\xc3\xa9\n\x80\nT\n"},
      {"line_of_only_a_carriage_return", "\r\n\r\nT\n"},
      {"last_line_without_a_line_break", "F\nT"},
  });
  for (const auto& c : cases) {
    Program program;
    const KeepOnFailure keep(c.name, program.typed(), program.transcript());
    program.next();
    program.type(c.input);
    program.closeinput();
    const std::optional<int> status = program.finish();
    ASSERT_TRUE(status) << c.name;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << c.name;
    EXPECT_EQ(checktranscript(c.input, program.transcript()), "") << c.name;
  }
}

#ifdef BRILLOWEN_PTY_HEADER

// The program on a pseudo-terminal, as a child at a keyboard sees it.
class Terminal {
 public:
  Terminal() {
    std::vector<std::string> words = command();
    std::vector<char*> cargv = cwords(words);
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      execv(cargv[0], cargv.data());
      _exit(127);
    }
    if (pid_ < 0) {
      throw std::runtime_error("forkpty");
    }
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  ~Terminal() {
    stop(pid_);
    close(master_);
  }

  // Reads the screen until, after what was typed last, it ends with one
  // of the texts; false when none came in time.
  bool waitfor(std::initializer_list<std::string_view> texts) {
    const auto deadline = Clock::now() + kPatience;
    while (screen_.size() == typedat_ ||
           std::none_of(texts.begin(), texts.end(),
                        [&](std::string_view t) { return endswith(screen_, t); })) {
      if (!readsome(master_, screen_, deadline)) {
        return false;
      }
    }
    return true;
  }

  void type(std::string_view keys) {
    typed_ += keys;
    typedat_ = screen_.size();
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // The wait status of the program once it has ended, reading what it
  // still prints; nullopt when it does not end in time.
  std::optional<int> finish() {
    const auto deadline = Clock::now() + kPatience;
    // Reading ends when the program closes the terminal, or at the deadline.
    while (readsome(master_, screen_, deadline)) {
    }
    return reap(pid_, deadline);
  }

  [[nodiscard]] const std::string& screen() const { return screen_; }
  [[nodiscard]] const std::string& typed() const { return typed_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string typed_;
  std::string screen_;
  std::size_t typedat_ = 0;
};

TEST(Terminal, ShowsEachPromptBeforeTheAnswerIsTyped) {
  Terminal terminal;
  const KeepOnFailure keep("terminal_ShowsEachPromptBeforeTheAnswerIsTyped", terminal.typed(),
                           terminal.screen());
  // The terminal turns each line break into a carriage return and a line break.
  ASSERT_TRUE(terminal.waitfor({dialogue::kTrueFalse})) << terminal.screen();
  EXPECT_TRUE(terminal.screen().starts_with("Welcome to Brillowen"));
  EXPECT_NE(terminal.screen().find("enter 'F' or 'f' or '0'\r\n'"), std::string::npos);
  for (int answer = 0; answer < 3; ++answer) {
    terminal.type("T\r");
    ASSERT_TRUE(terminal.waitfor({dialogue::kTrueFalse, dialogue::kOk})) << terminal.screen();
    if (endswith(terminal.screen(), dialogue::kOk)) {
      terminal.type("\r");
      ASSERT_TRUE(terminal.waitfor({dialogue::kTrueFalse})) << terminal.screen();
    }
  }
  // Each typed answer is echoed straight after the prompt it answers.
  std::size_t echoed = 0;
  const std::string answered = std::string(dialogue::kTrueFalse) + "T\r\n";
  for (std::size_t at = terminal.screen().find(answered); at != std::string::npos;
       at = terminal.screen().find(answered, at + 1)) {
    ++echoed;
  }
  EXPECT_EQ(echoed, 3U) << terminal.screen();
}

TEST(Terminal, CtrlDAtAPromptEndsWithStatusZeroOnAFreshLine) {
  Terminal terminal;
  const KeepOnFailure keep("terminal_CtrlDAtAPromptEndsWithStatusZeroOnAFreshLine",
                           terminal.typed(), terminal.screen());
  ASSERT_TRUE(terminal.waitfor({dialogue::kTrueFalse})) << terminal.screen();
  const std::size_t before = terminal.screen().size();
  terminal.type("\x04");
  const std::optional<int> status = terminal.finish();
  ASSERT_TRUE(status) << "still running after Ctrl-D";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_EQ(terminal.screen().substr(before), "\r\n");
}

TEST(Terminal, CtrlCEndsTheProgram) {
  Terminal terminal;
  const KeepOnFailure keep("terminal_CtrlCEndsTheProgram", terminal.typed(), terminal.screen());
  ASSERT_TRUE(terminal.waitfor({dialogue::kTrueFalse})) << terminal.screen();
  terminal.type("\x03");
  const std::optional<int> status = terminal.finish();
  ASSERT_TRUE(status) << "still running after Ctrl-C";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT);
}

#endif  // BRILLOWEN_PTY_HEADER

}  // namespace
}  // namespace brillowen
