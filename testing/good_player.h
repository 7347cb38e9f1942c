// Test support: a child who knows the glossary, answering the drill.
#ifndef BRILLOWEN_TESTING_GOOD_PLAYER_H_
#define BRILLOWEN_TESTING_GOOD_PLAYER_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brillowen {

// The answer line a child who knows the glossary would type at the prompt
// that ends output: "T" or "F" at a true/false prompt, the right slot at a
// multiple-choice prompt, an empty line at a pause.
std::string goodanswer(std::string_view output);

// The input of a child who knows the glossary, answers lines long: each
// line is goodanswer() of what session(the input so far) prints, turned
// wrong where its number (from 0) is in wrong and "R" where it is in
// restarts.
std::string goodinput(const std::function<std::string(std::string_view)>& session, int answers,
                      const std::vector<int>& wrong = {}, const std::vector<int>& restarts = {});

// As above, each line being edit(n, the good answer) for the answer
// numbered n (from 0), both lines with their line break.
std::string goodinput(const std::function<std::string(std::string_view)>& session, int answers,
                      const std::function<std::string(int, const std::string&)>& edit);

}  // namespace brillowen

#endif  // BRILLOWEN_TESTING_GOOD_PLAYER_H_
