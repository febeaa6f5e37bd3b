#pragma once

// Finding one of a few units in UTF-16 text, eight units at a time where the
// processor allows: the reader spends most of its time looking for the end of
// the text and the end of each string.
namespace platform::json::detail {

// Returns the first position in [first, last) that holds `unit`, or `last`.
const char16_t* FindUnit(const char16_t* first, const char16_t* last, char16_t unit);

// Returns the first position in [first, last) that holds `a` or `b`, or `last`.
const char16_t* FindEitherUnit(const char16_t* first, const char16_t* last, char16_t a, char16_t b);

}  // namespace platform::json::detail
