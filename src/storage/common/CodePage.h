#pragma once
// Code pages at the edges of the program.
//
// Data tables keep their text in the DOS Ukrainian page (the Cyrillic DOS
// page with Є є І і Ї ї at 0xF4-0xF9); session and template files use
// Windows-1251; a few imported files use the plain Cyrillic DOS page (866),
// where Є є Ї ї sit at 0xF2-0xF5 and І і are written as Latin I i.
//
// Two families of routines live here:
//  - byte-level conversions between those pages (DosToWin, WinToDos, ...).
//    They reproduce the historical tables exactly, including their losses
//    (box-drawing characters become "-", "+", "|"; DOS Ё ё Ґ ґ at 0xF0-0xF3
//    pass through DosToWin unchanged), because files written by other
//    workstations depend on them byte for byte;
//  - the mapping between a page and the program's own text, UTF-8
//    (DosToUtf8, Utf8ToDos, Win1251ToUtf8, ...). These are one-to-one on
//    every byte, so that a field read and written back is unchanged; DOS
//    0xF0-0xF3 are Ё ё Ґ ґ here. A character that has no byte in the
//    target page becomes "?".
//
// Every function takes and returns std::string holding single bytes of the
// named page, or UTF-8 where the name says so.

#include <cstddef>
#include <string>
#include <string_view>

namespace srw {

// DOS Ukrainian page -> Windows-1251, bytes from 0x80 up (lower bytes as is).
std::string DosToWin(std::string_view dos);

// Windows-1251 -> DOS Ukrainian page. `thousandsSeparator` is the byte that
// a number formatter put between digit groups; when it is a byte from 0x80 up
// (0xA0, the no-break space, is the usual one) it becomes "`", which the DOS
// page has no other use for. Bytes below 0x80 (a plain space, say) are never
// touched, so '\0' or ' ' means "no separator mapping".
std::string WinToDos(std::string_view win, char thousandsSeparator = '\0');

// The same conversion in place over a fixed-length byte range (record fields).
void WinToDosInPlace(char* p, std::size_t n, char thousandsSeparator = '\0');

// Plain Cyrillic DOS page (866) <-> DOS Ukrainian page.
std::string Dos866ToDos(std::string_view dos866);
std::string DosToDos866(std::string_view dos);

// Plain Cyrillic DOS page (866) <-> Windows-1251, through the DOS Ukrainian page.
std::string Dos866ToWin(std::string_view dos866);
std::string WinToDos866(std::string_view win);

// DOS Ukrainian page <-> UTF-8. Bytes 0x00-0x7F are ASCII; 0xB0-0xDF are the
// box-drawing characters of the DOS page; 0xF0-0xF3 are Ё ё Ґ ґ.
// Utf8ToDos writes "?" for a character the page lacks; as WinToDos does, it
// takes the em and en dash for the horizontal line 0xC4 and the bullet for
// the square 0xFE. Malformed UTF-8 gives "?" per bad byte.
std::string DosToUtf8(std::string_view dos);
std::string Utf8ToDos(std::string_view utf8);

// Windows-1251 <-> UTF-8. The unassigned byte 0x98 maps to U+0098 so that
// every byte survives a round trip.
std::string Win1251ToUtf8(std::string_view win);
std::string Utf8ToWin1251(std::string_view utf8);

// Plain Cyrillic DOS page (866) <-> UTF-8.
std::string Dos866ToUtf8(std::string_view dos866);
std::string Utf8ToDos866(std::string_view utf8);

} // namespace srw
