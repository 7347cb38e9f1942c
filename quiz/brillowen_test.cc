// Plays the built program through pipes, the way a shell script would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glossary/glossary.h"

extern char** environ;

namespace brillowen {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kPatience{10000};

constexpr std::string_view kWelcome =
    "Welcome to Brillowen -- software to help you learn 126 music terms\n"
    "Each Level has 20 questions. (If 90% correct you go to next level)\n"
    "When your Wincount is 4, Go tell you dad to see the computer screen!\n"
    "Level 1:  True and False\n"
    "If the given definition is CORRECT enter 'T' or 't' or '1'\n"
    "If the given definition is WRONG enter 'F' or 'f' or '0'\n";

bool endswith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Every read of the program follows one of these prompts.
bool atprompt(std::string_view text) { return endswith(text, ">> ") || endswith(text, "(OK?) "); }

// The built program, running with its standard streams on pipes.
class Program {
 public:
  // Starts the program; its standard input is the file at stdinpath when
  // one is given, else a pipe that type() writes to.
  explicit Program(const std::vector<std::string>& args = {},
                   std::optional<std::string> stdinpath = std::nullopt) {
    std::signal(SIGPIPE, SIG_IGN);
    std::array<int, 2> in{-1, -1};
    std::array<int, 2> out{};
    std::array<int, 2> err{};
    if (!stdinpath && pipe2(in.data(), O_CLOEXEC) != 0) {
      throw std::runtime_error("pipe");
    }
    if (pipe2(out.data(), O_CLOEXEC) != 0 || pipe2(err.data(), O_CLOEXEC) != 0) {
      throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinpath) {
      posix_spawn_file_actions_addopen(&actions, 0, stdinpath->c_str(), O_RDONLY, 0);
    } else {
      posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    }
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> argv = {BRILLOWEN_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) {
      cargv.push_back(a.data());
    }
    cargv.push_back(nullptr);
    const int spawned =
        posix_spawn(&pid_, BRILLOWEN_BINARY, &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (in[0] >= 0) {
      close(in[0]);
    }
    close(out[1]);
    close(err[1]);
    input_ = in[1];
    output_ = out[0];
    errors_ = err[0];
    if (spawned != 0) {
      throw std::runtime_error("posix_spawn");
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    closeinput();
    close(output_);
    close(errors_);
  }

  void type(std::string_view text) {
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
    while (readsome(output_, transcript_, deadline)) {
    }
    while (readsome(errors_, errtext_, deadline)) {
    }
    int status = 0;
    while (Clock::now() < deadline) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      usleep(1000);
    }
    return std::nullopt;
  }

  const std::string& transcript() const { return transcript_; }
  const std::string& errors() const { return errtext_; }

 private:
  // Appends what fd has to give before deadline; false at its end or time.
  static bool readsome(int fd, std::string& to, Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      return false;
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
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

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int errors_ = -1;
  std::string transcript_;
  std::string errtext_;
};

struct Shown {
  int q;
  int alt;
};

std::string tfprompt(int q, int alt) {
  return "'" + std::string(dic.at(q).term) + "' = '" + std::string(dic.at(alt).meaning) +
         "' (1/0)>> ";
}

// The entries a true/false prompt at the end of chunk shows.
std::optional<Shown> readtruefalse(std::string_view chunk) {
  const std::string_view line = chunk.substr(chunk.rfind('\n') + 1);
  for (int q = 0; q < kTerms; ++q) {
    for (int alt = 0; alt < kTerms; ++alt) {
      if (line == tfprompt(q, alt)) {
        return Shown{q, alt};
      }
    }
  }
  return std::nullopt;
}

// The answer to the prompt that ends chunk that a child who knows the
// glossary would give: 'T' when the meaning shown is the term's own, the
// slot without a blank before its quote, Enter at a pause.
std::string goodanswer(std::string_view chunk) {
  if (endswith(chunk, "(1/0)>> ")) {
    const std::optional<Shown> shown = readtruefalse(chunk);
    return shown && dic.at(shown->q).meaning == dic.at(shown->alt).meaning ? "T\n" : "F\n";
  }
  if (endswith(chunk, "(0,1,2,3)>> ")) {
    const std::size_t slot = chunk.rfind("]'");
    return slot == std::string_view::npos ? "0\n" : std::string(1, chunk[slot - 1]) + "\n";
  }
  return "\n";
}

std::string verdict(bool right, int q, int rights, int asked) {
  const std::string tally = "(" + std::to_string(rights) + "/" + std::to_string(asked) + " : " +
                            std::to_string(rights * 100 / asked) + "%)";
  if (right) {
    return "CORRECT " + tally + "\n\n";
  }
  return "WRONG " + tally + " ---------------------- \n '" + std::string(dic.at(q).term) + "' = '" +
         std::string(dic.at(q).meaning) + "' (OK?) ";
}

TEST(Binary, PlaysAFirstBlockByteForByte) {
  Program program;
  std::string chunk = program.next();
  ASSERT_TRUE(chunk.starts_with(kWelcome)) << chunk;
  chunk.erase(0, kWelcome.size());
  int rights = 0;
  for (int asked = 1; asked <= 20; ++asked) {
    // Each prompt must be on the pipe before its answer is typed.
    const std::optional<Shown> shown = readtruefalse(chunk);
    ASSERT_TRUE(shown && chunk == tfprompt(shown->q, shown->alt)) << chunk;
    program.type("T\n");
    chunk = program.next();
    // A meaning shared by two entries leaves open which one was shown.
    const bool own = shown->q == shown->alt;
    const bool shared = dic.at(shown->q).meaning == dic.at(shown->alt).meaning;
    const std::string right = verdict(true, shown->q, rights + 1, asked);
    const std::string wrong = verdict(false, shown->q, rights, asked);
    if (chunk.starts_with(right) && (own || shared)) {
      ++rights;
      chunk.erase(0, right.size());
    } else {
      ASSERT_EQ(chunk, wrong) << "question " << asked;
      ASSERT_FALSE(own);
      program.type("\n");
      chunk = program.next();
      ASSERT_TRUE(chunk.starts_with("\n")) << chunk;
      chunk.erase(0, 1);
    }
  }
  const std::string report = "\n***** FINAL SCORE: (" + std::to_string(rights) +
                             "/20 : " + std::to_string(rights * 5) + "%) ***** \n Restarting...\n";
  ASSERT_TRUE(chunk.starts_with(report)) << chunk;
  chunk.erase(0, report.size());
  if (rights >= 18) {
    EXPECT_TRUE(
        chunk.starts_with("Congratulations: LEVEL UP to level 2.\n"
                          "Level 2 Multiple Choice\n"
                          "Select the correct answer (0,1,2,3..)\n"))
        << chunk;
    EXPECT_TRUE(endswith(chunk, "(0,1,2,3)>> ")) << chunk;
  } else {
    EXPECT_TRUE(readtruefalse(chunk)) << chunk;
  }
  program.closeinput();
  const std::optional<int> status = program.finish();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(endswith(program.transcript(), chunk + "\n"));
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
    // One wrong answer early on, to pass through a WRONG pause as well.
    program.type(answers == 1 ? std::string("x\n") : goodanswer(chunk));
  }
  FAIL() << "the prompt never came";
}

TEST(Binary, EndOfInputAtEveryReadEndsWithStatusZero) {
  struct Case {
    const char* where;
    bool (*stop)(std::string_view);
  };
  const Case cases[] = {
      {"true/false prompt", [](std::string_view c) { return endswith(c, "(1/0)>> "); }},
      {"WRONG pause",
       [](std::string_view c) { return c.starts_with("WRONG") && endswith(c, "(OK?) "); }},
      {"multiple-choice prompt", [](std::string_view c) { return endswith(c, "(0,1,2,3)>> "); }},
      {"end-of-game pause",
       [](std::string_view c) { return endswith(c, "Let's play Again!\n\n (OK?) "); }},
  };
  for (const Case& c : cases) {
    Program program;
    playuntil(program, c.stop);
    const std::size_t printed = program.transcript().size();
    const std::optional<int> status = program.finish(milliseconds(5000));
    ASSERT_TRUE(status) << c.where << ": still running after its input ended";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << c.where;
    EXPECT_EQ(program.transcript().substr(printed), "\n") << c.where;
    EXPECT_EQ(program.errors(), "") << c.where;
  }
}

TEST(Binary, AReadErrorEndsWithStatusOneAndAMessage) {
  Program program({}, "/");  // a directory cannot be read
  const std::optional<int> status = program.finish();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
  EXPECT_EQ(program.errors(), "brillowen: cannot read standard input: Is a directory\n");
  EXPECT_TRUE(program.transcript().starts_with(kWelcome));
  EXPECT_TRUE(endswith(program.transcript(), "(1/0)>> \n"));
}

TEST(Binary, IgnoresItsArguments) {
  Program program({"--help", "-x"}, "/dev/null");
  const std::optional<int> status = program.finish();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(program.transcript().starts_with(kWelcome));
  EXPECT_TRUE(endswith(program.transcript(), "(1/0)>> \n"));
}

}  // namespace
}  // namespace brillowen
