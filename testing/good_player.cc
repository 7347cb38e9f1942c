/*
 * Builds the input for a drill session from the drill's own output. Each answer comes from
 * replaying the session on all the input so far and reading the prompt it stops at, so session
 * must print the same for the same input. The overload with lists only supplies the edit.
 */
#include "testing/good_player.h"

#include <algorithm>

#include "glossary/glossary.h"
#include "testing/dialogue.h"

namespace brillowen {

std::string goodanswer(std::string_view output) {
  // Without a line break, rfind gives npos and npos + 1 wraps to 0, so the whole output is the
  // line.
  const std::string_view line = output.substr(output.rfind('\n') + 1);
  constexpr std::string_view kTrueFalse = dialogue::kTrueFalse;
  if (line.ends_with(kTrueFalse)) {
    for (const Dic& d : dic) {
      const std::string head =
          std::string(dialogue::kQuote) + std::string(d.term) + std::string(dialogue::kEquals);
      if (line.starts_with(head)) {
        const std::string_view shown =
            line.substr(head.size(), line.size() - head.size() - kTrueFalse.size());
        // Texts are compared, not entries, so a meaning that two terms share is true for both.
        return shown == d.meaning ? "T\n" : "F\n";
      }
    }
  }
  if (line == dialogue::kChoicePrompt) {
    // The right slot is the one printed without a blank before its quote.
    const std::size_t slot = output.rfind("]'");
    if (slot != std::string_view::npos && slot > 0) {
      return std::string(1, output[slot - 1]) + "\n";
    }
  }
  return "\n";
}

std::string goodinput(const std::function<std::string(std::string_view)>& session, int answers,
                      const std::function<std::string(int, const std::string&)>& edit) {
  std::string input;
  for (int n = 0; n < answers; ++n) {
    const std::string out = session(input);
    // The output ends with the line break printed when the input ended.
    input += edit(n, goodanswer(std::string_view(out).substr(0, out.size() - 1)));
  }
  return input;
}

std::string goodinput(const std::function<std::string(std::string_view)>& session, int answers,
                      const std::vector<int>& wrong, const std::vector<int>& restarts) {
  return goodinput(session, answers, [&](int n, const std::string& good) {
    // Looked up first, so a number in both lists gives R.
    if (std::find(restarts.begin(), restarts.end(), n) != restarts.end()) {
      return std::string("R\n");
    }
    // The empty line at a pause stays even when its number is in wrong.
    if (std::find(wrong.begin(), wrong.end(), n) == wrong.end() || good == "\n") {
      return good;
    }
    if (good == "T\n" || good == "F\n") {
      return std::string(good == "T\n" ? "F\n" : "T\n");
    }
    // Moves on one slot, and from the last back to 0.
    return std::to_string((good[0] - '0' + 1) % dialogue::kChoices) + "\n";
  });
}

}  // namespace brillowen
