// Typed reads of buffered rows.
#include "service/sqlite/DbRowsReader.h"

namespace vantorra::service {

// Reads single cells of the buffered rows. The typed getters all go through one bounds check,
// which answers null before the first Read and for a column outside the row, and then convert
// according to the kind of value the cell holds.
const DbRowsReader::Cell* DbRowsReader::CellAt(int column) const {
    if (currentRow_ < 0 || currentRow_ >= RowCount()) return nullptr;
    const Row& row = data_[static_cast<size_t>(currentRow_)];
    if (column < 0 || column >= static_cast<int>(row.size())) return nullptr;
    return &row[static_cast<size_t>(column)];
}

// Numbers are turned into text. std::to_string writes six decimals for a double, so 1.5 becomes
// "1.500000".
std::optional<std::string> DbRowsReader::GetString(int column) const {
    const Cell* cell = CellAt(column);
    if (cell == nullptr) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(cell)) return *text;
    if (const auto* integer = std::get_if<int64_t>(cell)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(cell)) return std::to_string(*real);
    return std::nullopt;
}

// A real is cut toward zero, so 2.9 gives 2 and -2.9 gives -2. Text is not parsed: a cell holding
// "12" gives 0.
int64_t DbRowsReader::GetInt64(int column) const {
    const Cell* cell = CellAt(column);
    if (cell == nullptr) return 0;
    if (const auto* integer = std::get_if<int64_t>(cell)) return *integer;
    if (const auto* real = std::get_if<double>(cell)) return static_cast<int64_t>(*real);
    return 0;
}

double DbRowsReader::GetDouble(int column) const {
    const Cell* cell = CellAt(column);
    if (cell == nullptr) return 0;
    if (const auto* real = std::get_if<double>(cell)) return *real;
    if (const auto* integer = std::get_if<int64_t>(cell)) return static_cast<double>(*integer);
    return 0;
}

// Goes through GetString, so the integer 42 answers '4'.
char DbRowsReader::GetChar(int column) const {
    const auto text = GetString(column);
    return text && !text->empty() ? (*text)[0] : '\0';
}

bool DbRowsReader::IsNull(int column) const {
    const Cell* cell = CellAt(column);
    return cell == nullptr || std::holds_alternative<std::nullptr_t>(*cell);
}

}  // namespace vantorra::service
