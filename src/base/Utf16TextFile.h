// Small UTF-16LE text files as the player list keeps them: a byte-order mark, CR LF line ends on
// disk, and reading by whitespace-delimited words and decimal numbers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Turns file bytes into text: a leading FF FE is dropped, units are paired little-endian, a
// trailing odd byte is dropped. CR stays in the text (the scanner treats it as white space).
std::u16string DecodeUtf16Text(const uint8_t* bytes, size_t size);
// FF FE, then every unit little-endian, each '\n' written as CR LF.
std::vector<uint8_t> EncodeUtf16Text(std::u16string_view text);

enum class TextFileRead { Missing, TooLarge, Read };
// Reads a whole UTF-16 text file (at most maxBytes) into text. hadBom tells whether the file
// started with the byte-order mark, so a caller can log a file written by something else.
TextFileRead ReadUtf16TextFile(const char16_t* path, size_t maxBytes, std::u16string& text,
                               bool& hadBom);
// Encodes and writes the text with an all-or-nothing replace of the old file; a failure is
// told to the player as every failed save of a player file is (UserFileSave.h).
bool WriteUtf16TextFile(const char16_t* path, std::u16string_view text);

// Reads the text the way a formatted wide scan with "%d" and bounded "%ls" does: white space
// (space, tab, CR, LF, VT, FF) separates fields and is skipped before each one.
class CUtf16Scanner {
public:
    explicit CUtf16Scanner(std::u16string_view text) : m_text(text) {}
    // An optional sign and decimal digits. False when no digits follow (nothing is consumed
    // then but the white space) or when the number does not fit an int.
    bool ReadInt(int& value);
    // The next whole word, however long; false at the end of the text.
    bool ReadWord(std::u16string& word);
    bool AtEnd();

private:
    void SkipSpace();
    std::u16string_view m_text;
    size_t m_pos = 0;
};
