#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace quittung::report {

// Whether a string holds characters that make it need the bidirectional algorithm even in a
// left-to-right paragraph (Hebrew, Arabic and the explicit right-to-left marks).
bool hasRightToLeft(const QString& text);

// The embedding level of every UTF-16 unit of one line by the bidirectional algorithm (FriBidi),
// both units of a surrogate pair alike; odd levels read right to left. rtl sets the paragraph's
// direction.
std::vector<std::uint8_t> bidiLevels(const QString& text, bool rtl);

// The order in which pieces of a line stand from left to right, given each piece's level in
// logical order (rule L2: every sequence at or above a level is reversed, from the highest level
// down to the lowest odd one).
std::vector<int> visualOrder(const std::vector<std::uint8_t>& levels);

} // namespace quittung::report
