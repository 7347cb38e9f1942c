// Test support: a failed session kept for a look, and bytes shown as text.
#ifndef BRILLOWEN_TESTING_KEEP_TRANSCRIPT_H_
#define BRILLOWEN_TESTING_KEEP_TRANSCRIPT_H_

#include <string>
#include <string_view>

namespace brillowen {

// text with every byte outside printable ASCII, and the backslash, as a
// C escape.
std::string escaped(std::string_view text);

// For a session test that failed: writes input and output to name.in and
// name.transcript in the working directory (the build tree, under ctest)
// and returns a note that shows the input, escaped, and says where both
// are.
std::string keeptranscript(std::string_view name, std::string_view input, std::string_view output);

}  // namespace brillowen

#endif  // BRILLOWEN_TESTING_KEEP_TRANSCRIPT_H_
