/// \file
/// text: string values and the temporary string buffer.
///
/// A string value is a zero-terminated byte string in a block of the StringHeap,
/// or null for the empty string; a variable (char*) owns its block. String
/// expressions are built by appending to one process-wide buffer,
/// TempStringBuffer, at TempStringPosition, and copied into their variable in
/// one step. Operations that produce text take the position at which to write
/// and leave TempStringPosition just after their text. The buffer moves when it
/// grows, so text in it is addressed by offset, never by a pointer kept across
/// a call. Depends on: lifecycle (StringHeap), platform/system/system.h (program path).
#pragma once

#include <cstdint>

/// The temporary buffer: the text that string operations write. It moves
/// when it grows: read it through this variable again after every call.
extern char* TempStringBuffer;
/// Where the next text goes in the temporary buffer, as an offset.
extern int32_t TempStringPosition;

/// Capacity of the temporary buffer in bytes (the block holds 5 more).
int32_t TempStringCapacity();

/// Start-up step: an empty buffer of capacity 16 at position 0.
void StartTempStringBuffer();
/// Forgets the buffer; its block goes with the StringHeap.
void EndTempStringBuffer();

/// Makes room for n bytes at `offset`, sets TempStringPosition to offset + n and
/// returns the address of `offset` in the (possibly moved) buffer.
char* ReserveTempString(int32_t n, int32_t offset);
/// TempStringPosition goes back by n.
void ReleaseTempString(int32_t n);
/// Appends a text (null appends nothing) at TempStringPosition.
void AppendTempString(const char* text);
/// The text from `start` to TempStringPosition becomes the variable's value;
/// TempStringPosition returns to `start`.
void AssignTempString(char** variable, int32_t start);
/// The variable gets a copy of the text (null frees it); returns length + 1.
int32_t AssignString(char** variable, const char* text);

/// A string layout lists the string fields of a structure, ended by -1: an
/// entry >= 0 is a field's byte offset; -2 starts an array group of five values
/// (-2, element count, array offset, element size, the element's layout).
constexpr intptr_t LayoutEnd = -1;
/// \copydoc LayoutEnd
constexpr intptr_t LayoutArray = -2;
/// Frees every string field that the layout names (the fields keep their value).
void FreeStructureStrings(void* structure, const intptr_t* layout);

/// Writes the integer in decimal at `position` of the temporary buffer,
/// leaving TempStringPosition just after it.
void FormatInteger(int32_t value, int32_t position);
/// Writes the running program's full file name at `position` of the
/// temporary buffer, leaving TempStringPosition just after it.
void GetProgramFileName(int32_t position);
/// Writes the directory part of `path` (up to and with its last slash or
/// backslash;
/// nothing when it has none) at `position` of the temporary buffer, leaving
/// TempStringPosition just after it. `path` may lie in the buffer itself.
void GetDirectoryPart(const char* path, int32_t position);
