// Plays the built program with a file as its standard input and its output
// read through a pipe, on every platform. On Windows the program's
// standard streams are in text mode: a line break is written as CR LF, a
// CR LF typed or read reaches the drill as LF, and Ctrl-Z ends the input.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "testing/dialogue.h"
#include "testing/keep_transcript.h"
#include "testing/text_mode.h"
#include "testing/transcript.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace brillowen {
namespace {

#ifdef _WIN32
constexpr bool kTextMode = true;
#else
constexpr bool kTextMode = false;
#endif

struct Ran {
  std::string out;  // as the pipe delivered it
  std::string err;  // its standard error
  int status;       // the exit status; -1 when the program did not exit
};

// Runs the program beside this test with the bytes of input as its whole
// standard input, kept in the file name.in of the working directory, and
// its standard error in name.err. Its standard output is a pipe that is
// read to its end, or with unread closed at once: its reader is gone.
Ran run(const std::string& name, std::string_view input, bool unread = false) {
  const std::string inpath = name + ".in";
  const std::string errpath = name + ".err";
  std::ofstream(inpath, std::ios::binary) << input;
#ifdef _WIN32
  const std::string command = std::string(BRILLOWEN_PROGRAM) + " < " + inpath + " 2> " + errpath;
  std::FILE* pipe = _popen(command.c_str(), "rb");
#else
  // BRILLOWEN_LAUNCHER starts a program built for another processor (an
  // emulator and its options, ending in a blank), or is empty.
  const std::string command = std::string(BRILLOWEN_LAUNCHER) + "./" +
                              std::string(BRILLOWEN_PROGRAM) + " < " + inpath + " 2> " + errpath;
  // The command is the test's own: the program's name and files it wrote.
  std::FILE* pipe = popen(command.c_str(), "r");  // NOLINT(cert-env33-c)
#endif
  if (pipe == nullptr) {
    return {"", "", -1};
  }
  Ran result{"", "", -1};
  std::array<char, 65536> buffer{};
  while (!unread) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe);
    if (n == 0) {
      break;
    }
    result.out.append(buffer.data(), n);
  }
#ifdef _WIN32
  result.status = _pclose(pipe);
#else
  const int status = pclose(pipe);
  result.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  std::ifstream errors(errpath, std::ios::binary);
  result.err.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  return result;
}

// Judges a session of the program on this platform's streams.
std::string judged(std::string_view input, std::string_view out) {
  return kTextMode ? checktextmode(input, out) : checktranscript(input, out);
}

TEST(Program, PlaysWholeInputsByTheRules) {
  std::string mixed;
  for (int i = 0; i < 60; ++i) {
    constexpr std::array<std::string_view, 7> kAnswers = {"T\n", "F\n", "\n", "1\n",
                                                          "0\n", "R\n", "t\n"};
    mixed += kAnswers.at(static_cast<std::size_t>(i * 5 % 7));
  }
  struct Case {
    const char* name;
    std::string input;
  };
  const auto cases = std::to_array<Case>({
      {"empty", ""},
      {"mixed", mixed},
      {"crlf", "T\r\nF\r\n\r\n1\r\nR\r\n0\r\n"},
      {"long_line", std::string(5000, 'T') + "\nF\n"},
      // 4,110 characters with the line break: two reads of 2055, where
      // reads of 2054 would take three.
      {"line_of_4110_characters", std::string(4109, 'T') + "\n"},
      {"ctrl_z", "F\n\n\x1a\nT\nT\n"},
      {"no_last_line_break", "T\nF"},
  });
  for (const Case& c : cases) {
    const std::string name = std::string("program_test_") + c.name;
    const Ran r = run(name, c.input);
    const std::string broken = judged(c.input, r.out);
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(broken, "") << c.name;
    if (r.status != 0 || !broken.empty()) {
      ADD_FAILURE() << c.name << ": " << keeptranscript(name, c.input, r.out);
    }
  }
}

// An output that nobody reads, its pipe closed before the program's first
// flush or while the pipe, far too small for the session, holds what it
// wrote: the program ends with status 1 and says so in one line.
TEST(Program, AnOutputWhoseReaderHasGoneEndsWithStatusOne) {
#ifdef SIGPIPE
  // Else the signal would end it before its write could fail.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  std::string input;
  for (int i = 0; i < 10000; ++i) {
    input += "R\n";  // some 1.5 MB of reports
  }
  const Ran r = run("program_test_reader_gone", input, true);
  EXPECT_EQ(r.status, 1);
#ifdef _WIN32
  // The words are the C runtime's for a pipe that is being closed.
  EXPECT_TRUE(r.err.starts_with(dialogue::kCannotWrite) && r.err.find('\n') == r.err.size() - 1)
      << r.err;
#else
  EXPECT_EQ(r.err, dialogue::cannotwrite(EPIPE));
#endif
}

// The true/false prompts of a session, each the line it stands on.
std::vector<std::string> questions(std::string_view out) {
  std::vector<std::string> found;
  constexpr std::string_view kPrompt = " (1/0)>> ";
  for (std::size_t at = out.find(kPrompt); at != std::string_view::npos;
       at = out.find(kPrompt, at + 1)) {
    const std::size_t line = out.rfind('\n', at) + 1;
    found.emplace_back(out.substr(line, at - line));
  }
  return found;
}

// Waits for the clock to pass second, a few seconds at most.
void waitpast(std::time_t second) {
  for (int n = 0; n < 400 && std::time(nullptr) <= second; ++n) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The program seeds its questions with the time in seconds at its start:
// two starts within one second play the same questions, and starts in
// different seconds other ones. Twenty restart keys show 21 prompts.
TEST(Program, TheSecondOfItsStartDecidesItsQuestions) {
  const std::string block = [] {
    std::string lines;
    for (int i = 0; i < 20; ++i) {
      lines += "R\n";
    }
    return lines;
  }();
  bool together = false;
  for (int attempt = 0; attempt < 5 && !together; ++attempt) {
    // From the start of a second when the last attempt ran across one.
    const std::time_t from = std::time(nullptr);
    if (attempt > 0) {
      waitpast(from);
    }
    const std::time_t second = std::time(nullptr);
    const Ran first = run("program_test_same_second_1", block);
    const Ran again = run("program_test_same_second_2", block);
    together = std::time(nullptr) == second;
    if (together) {
      ASSERT_EQ(questions(first.out).size(), 21U) << first.out;
      EXPECT_EQ(questions(again.out), questions(first.out)) << "two starts within one second";
    }
  }
  EXPECT_TRUE(together) << "no two starts came within one second in five attempts";

  const Ran first = run("program_test_other_second_1", block);
  waitpast(std::time(nullptr));
  const Ran later = run("program_test_other_second_2", block);
  ASSERT_EQ(questions(first.out).size(), 21U) << first.out;
  EXPECT_NE(questions(later.out), questions(first.out)) << "two starts in different seconds";
}

}  // namespace
}  // namespace brillowen
