#pragma once
// Text at the cursor, on the graphics screen and on the text screen. Rows and columns count
// from 1; 25 rows, and as many columns as the screen mode gives (40 in mode 13, 80 in 2 and
// in text after it).
#include <cstdint>
#include <optional>
#include <string_view>

#include "program/program.h"

namespace hexavarion {

enum class LineBreak : bool { No = false, Yes = true };

// Moves the text cursor; an omitted row or column keeps its value. A row or column out of
// range: "Illegal function call".
void LocateText(Program& p, std::optional<int16_t> row, std::optional<int16_t> column);
void SetTextColour(Program& p, int16_t colour);
// Writes the text at the cursor, in mode 13 each character's cell drawn whole (shape in the
// text colour, the rest 0); wraps before a text that does not fit the rest of the row.
void PrintText(Program& p, std::string_view text, LineBreak line_break);

}  // namespace hexavarion
