#include "testing/transcript.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "glossary/glossary.h"

namespace brillowen {
namespace {

constexpr std::size_t kPiece = 2055;  // characters one read takes at most
constexpr int kBlockSize = 20;

// The pieces successive reads take from input: up to and including a line
// break, at most kPiece characters, the last one possibly unterminated.
std::vector<std::string> pieces(std::string_view input) {
  std::vector<std::string> out;
  while (!input.empty()) {
    std::size_t n = input.find('\n');
    n = n == std::string_view::npos ? input.size() : n + 1;
    n = std::min(n, kPiece);
    out.emplace_back(input.substr(0, n));
    input.remove_prefix(n);
  }
  return out;
}

struct Mismatch : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct Ended {};

std::string_view meaningof(int i) { return dic.at(static_cast<std::size_t>(i)).meaning; }
std::string_view termof(int i) { return dic.at(static_cast<std::size_t>(i)).term; }

// The glossary's terms and meanings, for looking up a text read off the
// output.
struct Index {
  std::unordered_map<std::string_view, int> terms;
  std::unordered_map<std::string_view, int> meanings;  // how many entries have each
};

const Index& index() {
  static const Index built = [] {
    Index i;
    for (int k = 0; k < kTerms; ++k) {
      i.terms.emplace(termof(k), k);
      ++i.meanings[meaningof(k)];
    }
    return i;
  }();
  return built;
}

// True when an entry other than q has q's own meaning.
bool shared(int q) { return index().meanings.at(meaningof(q)) > 1; }

class Judge {
 public:
  Judge(std::string_view input, std::string_view output) : pieces_(pieces(input)), out_(output) {}

  void run() {
    expect(
        "Welcome to Brillowen -- software to help you learn 126 music terms\n"
        "Each Level has 20 questions. (If 90% correct you go to next level)\n"
        "When your Wincount is 4, Go tell you dad to see the computer screen!\n");
    for (int wins = 1;; ++wins) {
      expect(
          "Level 1:  True and False\n"
          "If the given definition is CORRECT enter 'T' or 't' or '1'\n"
          "If the given definition is WRONG enter 'F' or 'f' or '0'\n");
      level(&Judge::truefalse);
      expect(
          "Congratulations: LEVEL UP to level 2.\n"
          "Level 2 Multiple Choice\n"
          "Select the correct answer (0,1,2,3..)\n");
      level(&Judge::multchoice);
      expect("Congratulations: You are doing well on the terms.You have a Win Count of " +
             std::to_string(wins) + "\n\nLet's play Again!\n\n");
      if (wins == 4) {
        expect("\t\nGo tell your dad!...............");
      }
      expect(" (OK?) ");
      read();
      expect("\n");
    }
  }

  [[nodiscard]] std::size_t at() const { return at_; }

 private:
  void level(void (Judge::*question)()) {
    for (;;) {
      for (int i = 0; i < kBlockSize; ++i) {
        (this->*question)();
      }
      if (report()) {
        return;
      }
    }
  }

  void truefalse() {
    ++asked_;
    const int q = term("' = '");
    const std::string_view shown = meaning(q, "' (1/0)>> ", true);
    const std::string answer = read();
    if (!answer.empty() && answer[0] == 'R') {
      report();
      return;
    }
    const char c = answer.empty() ? '\0' : answer[0];
    const bool saystrue = c == 'T' || c == 't' || c == '1';
    const bool own = shown == meaningof(q);
    // An equal meaning may have been another entry's: then either verdict
    // can be right, and the output tells which entry it was.
    if (own && shared(q)) {
      message(q, rest().starts_with("CORRECT"));
    } else {
      message(q, saystrue == own);
    }
  }

  void multchoice() {
    ++asked_;
    const int q = term("' =\n");
    int corr = -1;
    for (int k = 0; k < 4; ++k) {
      expect("\t[" + std::to_string(k) + "]");
      if (rest().starts_with("'")) {
        if (corr >= 0) {
          fail("a second right slot");
        }
        corr = k;
        expect("'" + std::string(meaningof(q)) + "' =\n");
      } else {
        expect(" '");
        meaning(q, "' =\n", false);
      }
    }
    if (corr < 0) {
      fail("no right slot");
    }
    expect("(0,1,2,3)>> ");
    const std::string answer = read();
    const long user = std::strtol(answer.c_str(), nullptr, 10);
    message(q, user == corr);
  }

  void message(int q, bool right) {
    if (right) {
      ++right_;
      expect("CORRECT " + tally() + "\n\n");
      return;
    }
    expect("WRONG " + tally() + " ---------------------- \n '" + std::string(termof(q)) + "' = '" +
           std::string(meaningof(q)) + "' (OK?) ");
    read();
    expect("\n");
  }

  bool report() {
    const bool passed = asked_ > 0 && right_ * 100 / asked_ >= 90;
    expect("\n***** FINAL SCORE: " + tally() + " ***** \n Restarting...\n");
    asked_ = right_ = 0;
    return passed;
  }

  [[nodiscard]] std::string tally() const {
    if (right_ < 0 || right_ > asked_ || asked_ > kBlockSize) {
      throw Mismatch("impossible tally " + std::to_string(right_) + "/" + std::to_string(asked_));
    }
    const int percent = asked_ == 0 ? 0 : right_ * 100 / asked_;
    return "(" + std::to_string(right_) + "/" + std::to_string(asked_) + " : " +
           std::to_string(percent) + "%)";
  }

  // The entry whose term stands quoted here, followed by after (which no
  // term holds).
  int term(std::string_view after) {
    expect("'");
    const std::size_t end = rest().find(after);
    if (end == std::string_view::npos) {
      fail("no end of a term");
    }
    const auto found = index().terms.find(rest().substr(0, end));
    if (found == index().terms.end()) {
      fail("no term of the glossary");
    }
    at_ += end + after.size();
    return found->second;
  }

  // The glossary meaning standing here, followed by after (which no
  // meaning holds): never q's own unless own is allowed or another entry
  // shares it.
  std::string_view meaning(int q, std::string_view after, bool ownallowed) {
    const std::size_t end = rest().find(after);
    if (end == std::string_view::npos) {
      fail("no end of a meaning");
    }
    const std::string_view m = rest().substr(0, end);
    const auto found = index().meanings.find(m);
    if (found == index().meanings.end()) {
      fail("no meaning of the glossary");
    }
    if (!ownallowed && m == meaningof(q) && !shared(q)) {
      fail("the term's own meaning in a wrong slot");
    }
    at_ += end + after.size();
    return m;
  }

  // The next piece of input; at its end, the output must close with a
  // single line break.
  std::string read() {
    if (next_ == pieces_.size()) {
      expect("\n");
      if (at_ != out_.size()) {
        fail("output after the end of input");
      }
      throw Ended{};
    }
    return pieces_[next_++];
  }

  void expect(std::string_view text) {
    if (!standsat(0, text)) {
      fail("expected \"" + std::string(text) + "\"");
    }
    at_ += text.size();
  }

  [[nodiscard]] std::string_view rest() const { return out_.substr(at_); }

  // True when text stands offset characters ahead in the output.
  [[nodiscard]] bool standsat(std::size_t offset, std::string_view text) const {
    const std::string_view r = rest();
    return r.size() >= offset + text.size() && r.substr(offset, text.size()) == text;
  }

  [[noreturn]] static void fail(const std::string& what) { throw Mismatch(what); }

  std::vector<std::string> pieces_;
  std::size_t next_ = 0;
  std::string_view out_;
  std::size_t at_ = 0;
  int asked_ = 0;
  int right_ = 0;
};

}  // namespace

std::string checktranscript(std::string_view input, std::string_view output) {
  Judge judge(input, output);
  try {
    judge.run();
  } catch (const Ended&) {
    return "";
  } catch (const Mismatch& m) {
    const std::size_t from = judge.at() > 60 ? judge.at() - 60 : 0;
    return std::string(m.what()) + " at byte " + std::to_string(judge.at()) + ", after \"" +
           std::string(output.substr(from, judge.at() - from)) + "\", before \"" +
           std::string(output.substr(judge.at(), 60)) + "\"";
  }
  return "unreachable";
}

std::string goodanswer(std::string_view output) {
  const std::string_view line = output.substr(output.rfind('\n') + 1);
  constexpr std::string_view kTrueFalse = "' (1/0)>> ";
  if (line.ends_with(kTrueFalse)) {
    for (int q = 0; q < kTerms; ++q) {
      const std::string head = "'" + std::string(termof(q)) + "' = '";
      if (line.starts_with(head)) {
        const std::string_view shown =
            line.substr(head.size(), line.size() - head.size() - kTrueFalse.size());
        return shown == meaningof(q) ? "T\n" : "F\n";
      }
    }
  }
  if (line == "(0,1,2,3)>> ") {
    // The right slot is the one printed without a blank before its quote.
    const std::size_t slot = output.rfind("]'");
    if (slot != std::string_view::npos && slot > 0) {
      return std::string(1, output[slot - 1]) + "\n";
    }
  }
  return "\n";
}

}  // namespace brillowen
