#pragma once
// Bytes from outside the program (device OCTET STRINGs, configuration and
// legacy INI files, bindery names) carry no declared encoding. They are shown
// as UTF-8 when they are valid UTF-8 and read as Windows-1252 otherwise, and a
// value the user did not edit goes back byte for byte: a display text that
// still equals what the original bytes showed maps back to those bytes. An
// edited text goes back in the code its original was read in, so a name kept
// in the ANSI code page stays in it; a character that code page lacks sends
// the whole text as UTF-8 instead, which reads back as typed.

#include <string>
#include <string_view>

namespace textcodec {

enum class Encoding { Utf8, Windows1252 };

bool IsValidUtf8(std::string_view bytes);
// Every byte as its Windows-1252 character; the five bytes the code page
// leaves undefined become the C1 controls of the same value.
std::string Windows1252ToUtf8(std::string_view bytes);
// The code outside bytes are read in.
Encoding EncodingOf(std::string_view bytes);
// Outside bytes as display text (UTF-8).
std::string OutsideToUtf8(std::string_view bytes);
// A display text in the given code; Windows-1252 falls back to UTF-8 for the
// whole text when a character has no byte there.
std::string Utf8ToEncoding(std::string_view text, Encoding encoding);
// The bytes to send or store for a display text: the original bytes when the
// text is what they showed, else the text in the original's code.
std::string Utf8ToOutside(std::string_view text, std::string_view original);
// The bytes of a NetWare, NDS or VINES name. Those worlds keep their names in
// the ANSI code page, and other clients read them so: a name the original's
// bytes do not tie to UTF-8 (none, or plain ASCII) goes out in Windows-1252
// when that code page holds every character, else as UTF-8; a name that still
// shows its original gives the original back.
std::string Utf8ToName(std::string_view text, std::string_view original = {});

// A name as compared ignoring case, as the settings store and the dialogs
// compare names: valid UTF-8 with every character in its simple upper case
// (so "Büros Zürich" and "BÜROS ZÜRICH" fold alike); other bytes with only
// a-z raised, since their code is not known.
std::string FoldCase(std::string_view text);
// <0, 0 or >0 as a's folded form sorts before, with or after b's.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualNoCase(std::string_view a, std::string_view b) {
    return CompareNoCase(a, b) == 0;
}
// <0, 0 or >0 as a sorts before, with or after b for a reader of the user's
// language, ignoring case (an A with umlaut beside A, not after Z): the order of
// names shown to the user. Under the C locale, which has no order
// of its own for letters, the language-neutral one. Names that collate
// alike fall back to CompareNoCase, so 0 means equal ignoring case.
int CollateNoCase(std::string_view a, std::string_view b);

}  // namespace textcodec
