// File names as the program carries them: bytes, given on the command line
// and shown in messages as they stand. On POSIX systems these are the
// system's own bytes. Windows holds names as UTF-16; there the program takes
// its arguments in UTF-16 and carries them as UTF-8, which is what a Linux
// system shows for the same name, and turns them back into UTF-16 for the
// wide-character calls.
//
// Windows checks nothing in a name's UTF-16: a name may hold a surrogate
// without its partner, which UTF-8 has no bytes for. Such a surrogate is
// written as the three bytes UTF-8's pattern would give its number (ED A0 80
// to ED BF BF), as WTF-8 does, so that every name Windows can hold has bytes
// that turn back into exactly that name. A surrogate pair is always written
// as the four bytes of its character, never as two such triples.
#ifndef RATING_IO_FILE_NAMES_H_
#define RATING_IO_FILE_NAMES_H_

#include <optional>
#include <string>
#include <string_view>

namespace rating {

// The bytes of a UTF-16 name: UTF-8, lone surrogates as above.
std::string utf8FromUtf16(std::u16string_view name);

// The UTF-16 name that utf8FromUtf16 turns into `bytes`; nothing when there
// is none (bytes that are not UTF-8, a character beyond U+10FFFF, a longer
// form than needed, a surrogate pair written as two triples).
std::optional<std::u16string> utf16FromUtf8(std::string_view bytes);

}  // namespace rating

#endif  // RATING_IO_FILE_NAMES_H_
