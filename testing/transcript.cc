#include "testing/transcript.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "glossary/glossary.h"

namespace brillowen {
namespace {

constexpr std::size_t kPiece = 2055;  // characters one read takes at most
constexpr int kBlockSize = 20;
constexpr int kPassMark = 90;
constexpr int kDadWins = 4;
constexpr int kChoices = 4;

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

std::string entry(int i) { return "entry " + std::to_string(i); }

class Judge {
 public:
  Judge(std::string_view input, std::string_view output,
        std::optional<std::span<const std::uint32_t>> draws)
      : pieces_(pieces(input)), out_(output), draws_(draws) {}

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
      if (wins == kDadWins) {
        expect("\t\nGo tell your dad!...............");
      } else if (rest().starts_with("\t\nGo tell your dad!")) {
        fail("the parent line on win " + std::to_string(wins));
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
      if (rest().starts_with("Congratulations")) {
        fail("the level ends after a failed block");
      }
    }
  }

  void truefalse() {
    ++asked_;
    int q = -1;
    int alt = -1;
    if (draws_) {
      q = take(kTerms);
      alt = take(2) == 1 ? q : other(q);
    }
    const int shown = term("' = '", q);
    const std::string_view m = meaning("' (1/0)>> ");
    if (draws_ && m != meaningof(alt)) {
      fail("a meaning other than that of the drawn " + entry(alt));
    }
    const std::string answer = read();
    if (answer[0] == 'R') {
      report();
      return;
    }
    const bool saystrue = answer[0] == 'T' || answer[0] == 't' || answer[0] == '1';
    if (draws_) {
      message(q, saystrue == (alt == q));
    } else if (m == meaningof(shown) && shared(shown)) {
      // Either entry's meaning: the output is all there is to tell which.
      message(shown, rest().starts_with("CORRECT"));
    } else {
      message(shown, saystrue == (m == meaningof(shown)));
    }
  }

  void multchoice() {
    ++asked_;
    int q = -1;
    int corr = -1;
    if (draws_) {
      q = take(kTerms);
      corr = take(kChoices);
    }
    q = term("' =\n", q);
    int marked = -1;
    for (int k = 0; k < kChoices; ++k) {
      const std::string slot = "slot " + std::to_string(k);
      expect("\t[" + std::to_string(k) + "]");
      const bool right = rest().starts_with("'");
      if (right && marked >= 0) {
        fail("a second right slot");
      }
      if (draws_ && right != (k == corr)) {
        fail(slot + (right ? " marked right" : " marked wrong") +
             " where the right slot drawn is " + std::to_string(corr));
      }
      if (right) {
        marked = k;
        expect("'");
        if (meaning("' =\n") != meaningof(q)) {
          fail("the right slot without the term's own meaning");
        }
        continue;
      }
      expect(" '");
      const std::string_view m = meaning("' =\n");
      if (m == meaningof(q) && !shared(q)) {
        fail("the term's own meaning in a wrong slot");
      }
      if (draws_) {
        const int alt = other(q);
        if (m != meaningof(alt)) {
          fail(slot + ": a meaning other than that of the drawn " + entry(alt));
        }
      }
    }
    if (marked < 0) {
      fail("no right slot");
    }
    expect("(0,1,2,3)>> ");
    const std::string answer = read();
    constexpr int kDecimal = 10;
    const long user = std::strtol(answer.c_str(), nullptr, kDecimal);
    message(q, user == marked);
  }

  // The verdict on an answer to the question about q, right or not.
  void message(int q, bool right) {
    const bool correct = rest().starts_with("CORRECT ");
    if (!correct && !rest().starts_with("WRONG ")) {
      fail("no verdict");
    }
    if (correct != right) {
      fail(right ? "WRONG where the answer is right" : "CORRECT where the answer is wrong");
    }
    if (right) {
      ++right_;
      expect("CORRECT ");
      tally();
      expect("\n\n");
      return;
    }
    expect("WRONG ");
    tally();
    expect(" ---------------------- \n '" + std::string(termof(q)) + "' = '" +
           std::string(meaningof(q)) + "' (OK?) ");
    read();
    expect("\n");
  }

  // The block report; true when the block passed.
  bool report() {
    expect("\n***** FINAL SCORE: ");
    tally();
    expect(" ***** \n Restarting...\n");
    const bool passed = asked_ > 0 && right_ * 100 / asked_ >= kPassMark;
    asked_ = right_ = 0;
    return passed;
  }

  // The tally printed here: it must be a possible one, fit its percentage,
  // and be the one the answers so far give.
  void tally() {
    expect("(");
    const int right = number();
    expect("/");
    const int asked = number();
    expect(" : ");
    const int percent = number();
    expect("%)");
    const std::string printed = std::to_string(right) + "/" + std::to_string(asked);
    if (right > asked || asked > kBlockSize) {
      fail("impossible tally " + printed);
    }
    if (percent != (asked == 0 ? 0 : right * 100 / asked)) {
      fail("a percentage that does not fit the tally " + printed);
    }
    if (right != right_ || asked != asked_) {
      fail("the tally " + printed + " where the answers give " + std::to_string(right_) + "/" +
           std::to_string(asked_));
    }
  }

  // The decimal number standing here.
  int number() {
    constexpr std::size_t kDigits = 9;
    const std::string_view r = rest();
    const std::size_t n = std::min(r.find_first_not_of("0123456789"), r.size());
    if (n == 0 || n > kDigits) {
      fail("no number");
    }
    at_ += n;
    return std::stoi(std::string(r.substr(0, n)));
  }

  // The entry whose term stands quoted here, followed by after (which no
  // term holds); it must be drawn when drawn is an entry.
  int term(std::string_view after, int drawn) {
    expect("'");
    const std::size_t end = rest().find(after);
    if (end == std::string_view::npos) {
      fail("no end of a term");
    }
    const auto found = index().terms.find(rest().substr(0, end));
    if (found == index().terms.end()) {
      fail("no term of the glossary");
    }
    if (drawn >= 0 && found->second != drawn) {
      fail("the term of " + entry(found->second) + " where the draws give " + entry(drawn));
    }
    at_ += end + after.size();
    return found->second;
  }

  // The glossary meaning standing here, followed by after (which no
  // meaning holds).
  std::string_view meaning(std::string_view after) {
    const std::size_t end = rest().find(after);
    if (end == std::string_view::npos) {
      fail("no end of a meaning");
    }
    const std::string_view m = rest().substr(0, end);
    if (!index().meanings.contains(m)) {
      fail("no meaning of the glossary");
    }
    at_ += end + after.size();
    return m;
  }

  // The next draw, modulo n.
  int take(int n) {
    if (drawn_ == draws_->size()) {
      fail("the rules draw more than the " + std::to_string(draws_->size()) +
           " values the source handed out");
    }
    return static_cast<int>((*draws_)[drawn_++] % static_cast<std::uint32_t>(n));
  }

  // The next draw of an entry other than q; each value that gives q is
  // used up. It ends, since every value is taken from a finite list.
  int other(int q) {
    int i = take(kTerms);
    while (i == q) {
      i = take(kTerms);
    }
    return i;
  }

  // The next piece of input; at its end, the output must close with a
  // single line break, and every value drawn must have been used.
  std::string read() {
    if (next_ == pieces_.size()) {
      expect("\n");
      if (at_ != out_.size()) {
        fail("output after the end of input");
      }
      if (draws_ && drawn_ != draws_->size()) {
        fail("the drill drew " + std::to_string(draws_->size()) + " values where the rules draw " +
             std::to_string(drawn_));
      }
      throw Ended{};
    }
    return pieces_[next_++];
  }

  void expect(std::string_view text) {
    if (!rest().starts_with(text)) {
      fail("expected \"" + std::string(text) + "\"");
    }
    at_ += text.size();
  }

  [[nodiscard]] std::string_view rest() const { return out_.substr(at_); }

  [[noreturn]] static void fail(const std::string& what) { throw Mismatch(what); }

  std::vector<std::string> pieces_;
  std::size_t next_ = 0;
  std::string_view out_;
  std::size_t at_ = 0;
  std::optional<std::span<const std::uint32_t>> draws_;
  std::size_t drawn_ = 0;
  int asked_ = 0;
  int right_ = 0;
};

std::string judge(std::string_view input, std::string_view output,
                  std::optional<std::span<const std::uint32_t>> draws) {
  Judge judge(input, output, draws);
  try {
    judge.run();
  } catch (const Ended&) {
    return "";
  } catch (const Mismatch& m) {
    constexpr std::size_t kContext = 60;
    const std::size_t at = judge.at();
    const std::size_t from = at > kContext ? at - kContext : 0;
    return std::string(m.what()) + " at byte " + std::to_string(at) + ", after \"" +
           std::string(output.substr(from, at - from)) + "\", before \"" +
           std::string(output.substr(at, kContext)) + "\"";
  }
  return "unreachable";
}

// text with every byte outside printable ASCII, and the backslash, as a
// C escape.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (u >= ' ' && u <= '~') {
      out += c;
    } else {
      constexpr std::string_view kHex = "0123456789abcdef";
      constexpr int kNibble = 4;
      constexpr unsigned kLow = 0xf;
      out += "\\x";
      out += kHex[u >> kNibble];
      out += kHex[u & kLow];
    }
  }
  return out;
}

}  // namespace

std::string checktranscript(std::string_view input, std::string_view output,
                            std::span<const std::uint32_t> draws) {
  return judge(input, output, draws);
}

std::string checktranscript(std::string_view input, std::string_view output) {
  return judge(input, output, std::nullopt);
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

std::string goodinput(const std::function<std::string(std::string_view)>& session, int answers,
                      const std::vector<int>& wrong, const std::vector<int>& restarts) {
  std::string input;
  for (int n = 0; n < answers; ++n) {
    const std::string out = session(input);
    // The output ends with the line break printed when the input ended.
    std::string answer = goodanswer(std::string_view(out).substr(0, out.size() - 1));
    if (std::find(wrong.begin(), wrong.end(), n) != wrong.end()) {
      if (answer == "T\n" || answer == "F\n") {
        answer = answer == "T\n" ? "F\n" : "T\n";
      } else if (answer != "\n") {
        answer = std::to_string((answer[0] - '0' + 1) % kChoices) + "\n";
      }
    }
    if (std::find(restarts.begin(), restarts.end(), n) != restarts.end()) {
      answer = "R\n";
    }
    input += answer;
  }
  return input;
}

std::string keeptranscript(std::string_view name, std::string_view input, std::string_view output) {
  const std::string base(name);
  std::ofstream(base + ".in", std::ios::binary) << input;
  std::ofstream(base + ".transcript", std::ios::binary) << output;
  return "input \"" + escaped(input) + "\"; it and the whole output are in " + base + ".in and " +
         base + ".transcript in the test's working directory";
}

}  // namespace brillowen
