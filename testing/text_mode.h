// Test support: judging a session that ran on Windows text-mode streams.
#ifndef BRILLOWEN_TESTING_TEXT_MODE_H_
#define BRILLOWEN_TESTING_TEXT_MODE_H_

#include <string>
#include <string_view>

namespace brillowen {

// Judges as checktranscript() does a session whose standard streams were
// in text mode: every line break of output must have been written as
// CR LF, and the drill is judged on input as text mode reads it, each
// CR LF as LF and nothing from the first Ctrl-Z on. Returns "" when all
// holds, else what broke and where.
std::string checktextmode(std::string_view input, std::string_view output);

}  // namespace brillowen

#endif  // BRILLOWEN_TESTING_TEXT_MODE_H_
