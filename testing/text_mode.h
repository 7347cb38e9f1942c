// Test support: what a Windows text-mode stream does to the bytes of a
// session, undone or redone, so that its transcript can be judged.
#ifndef BRILLOWEN_TESTING_TEXT_MODE_H_
#define BRILLOWEN_TESTING_TEXT_MODE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace brillowen {

// The output as the drill wrote it, from output written through a
// text-mode stream, which writes each line break as CR LF: every CR LF is
// LF again. Sets lone to the place of the first line break that came
// without its CR, or to npos.
std::string fromtextmode(std::string_view output, std::size_t& lone);

// What a text-mode stream reading input hands the drill: each CR LF as LF,
// and nothing from the first Ctrl-Z on.
std::string readintextmode(std::string_view input);

}  // namespace brillowen

#endif  // BRILLOWEN_TESTING_TEXT_MODE_H_
