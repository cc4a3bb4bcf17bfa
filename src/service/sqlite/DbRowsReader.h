// DbRowsReader: a buffered copy of a query's rows, read row by row with typed getters by column.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantorra::service {

class DbRowsReader {
public:
    using Cell = std::variant<std::nullptr_t, int64_t, double, std::string>;
    using Row = std::vector<Cell>;

    DbRowsReader() = default;
    DbRowsReader(std::vector<Row> rows, int fieldCount)
        : data_(std::move(rows)), fieldCount_(fieldCount) {}

    int FieldCount() const { return fieldCount_; }
    int VisibleFieldCount() const { return fieldCount_; }
    int RowCount() const { return static_cast<int>(data_.size()); }
    bool HasRows() const { return RowCount() > 0; }

    void ResetReader() { currentRow_ = -1; }
    // Moves to the next row; false (without moving) after the last one.
    bool Read() {
        if (currentRow_ + 1 >= RowCount()) return false;
        ++currentRow_;
        return true;
    }

    // Getters on the current row. A missing row or column, or a cell of another kind, answers
    // the empty value (none, 0, false) instead of failing.
    std::optional<std::string> GetString(int column) const;
    int16_t GetInt16(int column) const { return static_cast<int16_t>(GetInt64(column)); }
    int32_t GetInt32(int column) const { return static_cast<int32_t>(GetInt64(column)); }
    int64_t GetInt64(int column) const;
    float GetFloat(int column) const { return static_cast<float>(GetDouble(column)); }
    double GetDouble(int column) const;
    double GetDecimal(int column) const { return GetDouble(column); }
    bool GetBoolean(int column) const { return GetInt64(column) != 0; }
    char GetChar(int column) const;
    // A string cell, or the empty text.
    std::string GetText(int column) const { return GetString(column).value_or(std::string()); }
    bool IsNull(int column) const;

private:
    const Cell* CellAt(int column) const;

    std::vector<Row> data_;
    int currentRow_ = -1;
    int fieldCount_ = 0;
};

}  // namespace vantorra::service
