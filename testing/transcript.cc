#include "testing/transcript.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "glossary/glossary.h"
#include "testing/dialogue.h"
#include "testing/keep_transcript.h"

namespace brillowen {
namespace {

using namespace dialogue;  // the texts and figures of the rules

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

// How many entries have each meaning.
const std::unordered_map<std::string_view, int>& meanings() {
  static const auto counted = [] {
    std::unordered_map<std::string_view, int> m;
    for (int k = 0; k < kTerms; ++k) {
      ++m[meaningof(k)];
    }
    return m;
  }();
  return counted;
}

// True when an entry other than q has q's own meaning.
bool shared(int q) { return meanings().at(meaningof(q)) > 1; }

std::string entry(int i) { return "entry " + std::to_string(i); }

// The values the source handed out, as the rules draw them. Where they
// are not known, every draw is unknown (nullopt), so that each rule asks
// for its draws the same way and checks what the output alone shows.
class Drawn {
 public:
  explicit Drawn(std::optional<std::span<const std::uint32_t>> values) : values_(values) {}

  // The next draw, modulo n.
  std::optional<int> take(int n) {
    if (!values_) {
      return std::nullopt;
    }
    if (next_ == values_->size()) {
      fail("the rules draw more than the " + std::to_string(values_->size()) +
           " values the source handed out");
    }
    return static_cast<int>((*values_)[next_++] % static_cast<std::uint32_t>(n));
  }

  // The next draw of an entry other than q; each value that gives q is
  // used up. It ends, since every value is taken from a finite list.
  std::optional<int> other(std::optional<int> q) {
    std::optional<int> i = take(kTerms);
    while (i && i == q) {
      i = take(kTerms);
    }
    return i;
  }

  // Fails unless every value handed out has been drawn.
  void usedup() const {
    if (values_ && next_ != values_->size()) {
      fail("the drill drew " + std::to_string(values_->size()) + " values where the rules draw " +
           std::to_string(next_));
    }
  }

 private:
  [[noreturn]] static void fail(const std::string& what) { throw Mismatch(what); }

  std::optional<std::span<const std::uint32_t>> values_;
  std::size_t next_ = 0;
};

// How a standing reads in a judge's reason.
std::string described(const Standing& s) {
  return "level " + std::to_string(s.level) + ", question " + std::to_string(s.question) + " of " +
         std::to_string(s.questions) + ", " + std::to_string(s.right) + "/" +
         std::to_string(s.asked) + " right, " + std::to_string(s.wins) + " wins (" +
         std::to_string(s.dadwins) + " for dad)";
}

std::string described(const std::variant<Cue, Wait>& what) {
  if (const Cue* cue = std::get_if<Cue>(&what)) {
    return "the cue " + std::string(name(*cue));
  }
  return "the " + std::string(name(std::get<Wait>(what))) + " read";
}

class Judge {
 public:
  Judge(std::string_view input, std::string_view output,
        std::optional<std::span<const std::uint32_t>> draws,
        std::optional<std::span<const Told>> told)
      : pieces_(pieces(input)), out_(output), drawn_(draws), told_(told) {}

  void run() {
    // The drill writes line breaks alone; only a text-mode stream adds a CR.
    const std::size_t cr = out_.find("\r\n");
    if (cr != std::string_view::npos) {
      at_ = cr;
      fail("a CR before a line break");
    }
    welcome();
    for (;;) {
      enterlevel(1);
      expect(kLevel1, "the Level 1 lines");
      level(&Judge::truefalse);
      enterlevel(2);
      told(Cue::levelup);
      expect(kLevel2, "the Level 2 lines");
      level(&Judge::multchoice);
      gameend();
    }
  }

  [[nodiscard]] std::size_t at() const { return at_; }

 private:
  void welcome() {
    expect(kWelcomeLearn, "the welcome's first line");
    figure(kTerms, "the welcome's count of terms");
    expect(kWelcomeTerms, "the welcome's first line");
    expect(kWelcomeLevel, "the welcome's second line");
    figure(kBlockSize, "the welcome's questions in a block");
    expect(kWelcomeQuestions, "the welcome's second line");
    figure(kPassMark, "the welcome's pass mark");
    expect(kWelcomeNext, "the welcome's second line");
    expect(kWelcomeWincount, "the welcome's third line");
    figure(kDadWins, "the welcome's Win Count for dad");
    expect(kWelcomeDad, "the welcome's third line");
  }

  void enterlevel(int n) {
    level_ = n;
    question_ = 0;
  }

  void gameend() {
    const int wins = ++wins_;
    told(Cue::win);
    expect(kWin, "the win line");
    figure(wins, "the win count");
    expect("\n\n", "the blank line after the win line");
    expect(kPlayAgain, "the play-again line");
    expect("\n", "the blank line after the play-again line");
    if (wins == kDadWins) {
      told(Cue::dad);
      expect("\t", "the tab before the parent line");
      expect("\n", "the line break before the parent line");
      expect(kDad, "the parent line");
    } else if (rest().substr(0, rest().find(kOk)).find(kDad.substr(0, kDad.find('!'))) !=
               std::string_view::npos) {
      fail("the parent line on win " + std::to_string(wins));
    }
    expect(kOk, "the pause after a game");
    read(Wait::pause);
    expect("\n", "the line break after the pause after a game");
  }

  void level(void (Judge::*question)()) {
    for (;;) {
      for (int i = 0; i < kBlockSize; ++i) {
        question_ = i + 1;
        (this->*question)();
      }
      if (report(true)) {
        return;
      }
      // The level-up line and the win line both open with this word.
      constexpr std::string_view kCongratulations = kLevel2.substr(0, kLevel2.find(':'));
      if (rest().starts_with(kCongratulations)) {
        fail("the level ends after a failed block");
      }
    }
  }

  void truefalse() {
    ++asked_;
    const std::optional<int> q = drawn_.take(kTerms);
    const std::optional<int> coin = drawn_.take(2);
    const std::optional<int> alt = coin == 1 ? q : drawn_.other(q);
    told(Cue::truefalse);
    expect(kQuote, "the quote before a true/false prompt's term");
    const int shown = term(q);
    expect(kEquals, "the ' = ' of a true/false prompt");
    const std::string_view m = meaning();
    if (alt && m != meaningof(*alt)) {
      fail("a meaning other than that of the drawn " + entry(*alt));
    }
    expect(kTrueFalse, "the end of a true/false prompt");
    const std::array<std::string_view, 1> meanings{m};
    showed(termof(shown), meanings);
    const std::string answer = read(Wait::truefalse);
    if (answer[0] == 'R') {
      report(false);
      return;
    }
    // True when the meaning shown is the term's own text, from whichever
    // entry it was drawn: the output alone tells.
    const bool pairing = m == meaningof(shown);
    const bool saystrue = answer[0] == 'T' || answer[0] == 't' || answer[0] == '1';
    message(shown, saystrue == pairing);
  }

  void multchoice() {
    ++asked_;
    const std::optional<int> drawn = drawn_.take(kTerms);
    const std::optional<int> corr = drawn_.take(kChoices);
    told(Cue::choice);
    expect(kQuote, "the quote before a multiple-choice term");
    const int q = term(drawn);
    expect(kLineEnd, "the end of a multiple-choice term's line");
    int marked = -1;
    std::array<std::string_view, kChoices> shown{};
    for (int k = 0; k < kChoices; ++k) {
      if (slot(k, q, corr, marked >= 0, shown.at(static_cast<std::size_t>(k)))) {
        marked = k;
      }
    }
    if (marked < 0) {
      fail("no right slot");
    }
    expect(kChoicePrompt, "the multiple-choice prompt");
    showed(termof(q), shown);
    const std::string answer = read(Wait::choice);
    constexpr int kDecimal = 10;
    const long user = std::strtol(answer.c_str(), nullptr, kDecimal);
    // Any slot that shows the term's own meaning text is a right answer,
    // the one marked right or another drawn from an entry that shares it.
    message(q, user >= 0 && user < kChoices &&
                   shown.at(static_cast<std::size_t>(user)) == meaningof(q));
  }

  // Slot k of the multiple-choice question about q, whose right slot was
  // drawn as corr; marked tells whether an earlier slot was marked right.
  // Sets shown to the meaning the slot shows, and returns true when the
  // slot is marked right.
  bool slot(int k, int q, std::optional<int> corr, bool marked, std::string_view& shown) {
    const std::string name = "slot " + std::to_string(k);
    expect("\t[" + std::to_string(k) + "]", "the tab and number of " + name);
    const bool right = rest().starts_with(kQuote);
    if (right && marked) {
      fail("a second right slot");
    }
    if (corr && right != (k == *corr)) {
      fail(name + (right ? " marked right" : " marked wrong") + " where the right slot drawn is " +
           std::to_string(*corr));
    }
    expect(right ? kQuote : kWrongQuote, "the blank and quote of a wrong slot");
    const std::string_view m = meaning();
    shown = m;
    if (right && m != meaningof(q)) {
      fail("the right slot without the term's own meaning");
    }
    if (!right && m == meaningof(q) && !shared(q)) {
      fail("the term's own meaning in a wrong slot");
    }
    if (!right) {
      const std::optional<int> alt = drawn_.other(q);
      if (alt && m != meaningof(*alt)) {
        fail(name + ": a meaning other than that of the drawn " + entry(*alt));
      }
    }
    expect(kLineEnd, "the end of a slot's line");
    return right;
  }

  // The verdict on an answer to the question about q, right or not.
  void message(int q, bool right) {
    const bool correct = rest().starts_with(kCorrect);
    if (!correct && !rest().starts_with(kWrong)) {
      fail("no verdict");
    }
    if (correct != right) {
      fail(right ? "WRONG where the answer is right" : "CORRECT where the answer is wrong");
    }
    const std::array<std::string_view, 1> own{meaningof(q)};
    if (right) {
      ++right_;
      told(Cue::right);
      showed(termof(q), own);
      expect(kCorrect, "CORRECT");
      tally("CORRECT line");
      expect("\n\n", "the blank line after CORRECT");
      return;
    }
    told(Cue::wrong);
    showed(termof(q), own);
    expect(kWrong, "WRONG");
    tally("WRONG line");
    expect(" ", "the blank before the hyphens");
    const std::size_t hyphens = std::min(rest().find_first_not_of('-'), rest().size());
    if (hyphens != kHyphens) {
      fail("the hyphens after WRONG: " + std::to_string(hyphens) + " where the rules give " +
           std::to_string(kHyphens));
    }
    at_ += hyphens;
    expect(" ", "the blank after the hyphens");
    expect(kPairing, "the line break and blank before the right pairing");
    expect(termof(q), "the term of the right pairing");
    expect(kEquals, "the ' = ' of the right pairing");
    expect(meaningof(q), "the meaning of the right pairing");
    expect(std::string(kQuote) + std::string(kOk), "the pause after WRONG");
    read(Wait::pause);
    expect("\n", "the line break after the pause after WRONG");
  }

  // The report of a block at its end, or asked for by the restart key;
  // true when the block passed.
  bool report(bool blockend) {
    const bool passed = asked_ > 0 && right_ * 100 / asked_ >= kPassMark;
    told(!blockend ? Cue::restart : passed ? Cue::passed : Cue::failed);
    expect(kReport, "the FINAL SCORE line");
    tally("FINAL SCORE line");
    expect(kReportEnd, "the end of the FINAL SCORE line");
    expect(kRestarting, "the Restarting line");
    asked_ = right_ = 0;
    return passed;
  }

  // Where the game stands by the rules.
  [[nodiscard]] Standing standing() const {
    return {level_, question_, kBlockSize, right_, asked_, wins_, kDadWins};
  }

  // The glossary texts the console must have been told with the cue
  // checked last, where the told are known: the term, then the meanings.
  void showed(std::string_view term, std::span<const std::string_view> meanings) {
    if (!told_ || nexttold_ == 0) {
      return;
    }
    const Told& t = (*told_)[nexttold_ - 1];
    std::vector<std::string> due{std::string(term)};
    due.insert(due.end(), meanings.begin(), meanings.end());
    if (t.shown != due) {
      std::string said;
      for (const std::string& text : t.shown) {
        said += " '" + text + "'";
      }
      fail("the console was told the texts" + (said.empty() ? std::string(" (none)") : said) +
           " with " + described(t.what) + " where its text shows '" + due.front() + "' and " +
           std::to_string(meanings.size()) + " meanings");
    }
  }

  // What the console must have been told here, where the told are known:
  // the next of them, at this byte, with where the game stands.
  void told(const std::variant<Cue, Wait>& what) {
    if (!told_) {
      return;
    }
    if (nexttold_ == told_->size()) {
      fail("the console was not told " + described(what));
    }
    const Told& t = (*told_)[nexttold_++];
    if (t.what != what) {
      fail("the console was told " + described(t.what) + " where " + described(what) + " is due");
    }
    if (t.at != at_) {
      fail("the console was told " + described(what) + " at byte " + std::to_string(t.at));
    }
    if (t.where != standing()) {
      fail("the console was told " + described(what) + " at " + described(t.where) +
           " where the rules give " + described(standing()));
    }
    const bool shows = what == std::variant<Cue, Wait>(Cue::truefalse) ||
                       what == std::variant<Cue, Wait>(Cue::choice) ||
                       what == std::variant<Cue, Wait>(Cue::right) ||
                       what == std::variant<Cue, Wait>(Cue::wrong);
    if (!shows && !t.shown.empty()) {
      fail("the console was told glossary texts with " + described(what) + ", which shows none");
    }
  }

  // The tally of the line named, as the answers so far give it.
  void tally(const std::string& line) {
    const std::string frame = "the tally's frame in the " + line;
    expect("(", frame);
    figure(right_, "the right count in the " + line);
    expect("/", frame);
    figure(asked_, "the asked count in the " + line);
    expect(" : ", frame);
    figure(asked_ == 0 ? 0 : right_ * 100 / asked_, "the percentage in the " + line);
    expect("%)", frame);
  }

  // The decimal number due here, as the drill prints it: its digits and
  // nothing else.
  void figure(int due, const std::string& what) {
    const std::string digits = std::to_string(due);
    const std::string_view r = rest();
    const std::size_t n = std::min(r.find_first_not_of("0123456789"), r.size());
    if (r.substr(0, n) != digits) {
      fail(what + ": " + (n == 0 ? "none" : std::string(r.substr(0, n))) +
           " where the rules give " + digits);
    }
    at_ += n;
  }

  // The longest text of an entry's (read by textof) that stands here
  // followed by a quote; -1 when none does.
  [[nodiscard]] int quoted(std::string_view (*textof)(int)) const {
    const std::string_view r = rest();
    int found = -1;
    for (int k = 0; k < kTerms; ++k) {
      const std::string_view t = textof(k);
      if (r.starts_with(t) && r.substr(t.size()).starts_with(kQuote) &&
          (found < 0 || t.size() > textof(found).size())) {
        found = k;
      }
    }
    return found;
  }

  // The entry whose term stands here before a quote; it must be the drawn
  // one where that is known.
  int term(std::optional<int> drawn) {
    const int found = quoted(termof);
    if (found < 0) {
      fail("no term of the glossary");
    }
    if (drawn && found != *drawn) {
      fail("the term of " + entry(found) + " where the draws give " + entry(*drawn));
    }
    at_ += termof(found).size();
    return found;
  }

  // The glossary meaning standing here before a quote.
  std::string_view meaning() {
    const int found = quoted(meaningof);
    if (found < 0) {
      fail("no meaning of the glossary");
    }
    at_ += meaningof(found).size();
    return meaningof(found);
  }

  // The next piece of input for a read that waits for what; at its end,
  // the end-of-input rule.
  std::string read(Wait what) {
    told(what);
    if (next_ == pieces_.size()) {
      ended();
    }
    return pieces_[next_++];
  }

  // The input has ended at a read: the output must close with a single
  // line break, and every value drawn must have been used.
  [[noreturn]] void ended() {
    expect("\n", "the line break after the end of input");
    if (at_ != out_.size()) {
      fail("output after the end of input");
    }
    drawn_.usedup();
    if (told_ && nexttold_ != told_->size()) {
      fail("the console was told " + described((*told_)[nexttold_].what) +
           " after the input ended");
    }
    throw Ended{};
  }

  // The fixed text named what.
  void expect(std::string_view text, std::string_view what) {
    if (!rest().starts_with(text)) {
      fail("expected " + std::string(what) + ": \"" + escaped(text) + "\"");
    }
    at_ += text.size();
  }

  [[nodiscard]] std::string_view rest() const { return out_.substr(at_); }

  [[noreturn]] static void fail(const std::string& what) { throw Mismatch(what); }

  std::vector<std::string> pieces_;
  std::size_t next_ = 0;
  std::string_view out_;
  std::size_t at_ = 0;
  Drawn drawn_;
  std::optional<std::span<const Told>> told_;
  std::size_t nexttold_ = 0;
  int level_ = 0;
  int question_ = 0;
  int wins_ = 0;
  int asked_ = 0;
  int right_ = 0;
};

std::string judge(std::string_view input, std::string_view output,
                  std::optional<std::span<const std::uint32_t>> draws,
                  std::optional<std::span<const Told>> told) {
  Judge judge(input, output, draws, told);
  try {
    judge.run();
  } catch (const Ended&) {
    return "";
  } catch (const Mismatch& m) {
    constexpr std::size_t kContext = 60;
    const std::size_t at = judge.at();
    const std::size_t from = at > kContext ? at - kContext : 0;
    return std::string(m.what()) + " at byte " + std::to_string(at) + ", after \"" +
           escaped(output.substr(from, at - from)) + "\", before \"" +
           escaped(output.substr(at, kContext)) + "\"";
  }
  return "unreachable";
}

}  // namespace

std::string checktranscript(std::string_view input, std::string_view output,
                            std::span<const std::uint32_t> draws) {
  return judge(input, output, draws, std::nullopt);
}

std::string checktranscript(std::string_view input, std::string_view output,
                            std::span<const std::uint32_t> draws, std::span<const Told> told) {
  return judge(input, output, draws, told);
}

std::string checktranscript(std::string_view input, std::string_view output) {
  return judge(input, output, std::nullopt, std::nullopt);
}

}  // namespace brillowen
