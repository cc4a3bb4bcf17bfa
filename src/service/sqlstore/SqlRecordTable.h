// One SQLite table made from a record kind's field list (player/RecordFields.h): its CREATE
// statement, the column list every read names, the insert and update statements and the binds,
// and the row-to-record copy. The store's statements are built from these, so a field added to a
// record's list is a column here with no other change; a file made before the field existed gets
// the column added when it opens (MissingColumns), with the kind's empty value.
#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "player/RecordFields.h"
#include "service/sqlite/DbRowsReader.h"
#include "service/sqlite/SqliteConnection.h"

namespace vantorra::service {

template <class R>
class SqlRecordTable {
public:
    using Fields = decltype(R::Fields());
    using Field = typename Fields::value_type;

    explicit SqlRecordTable(std::string name) : name_(std::move(name)) {
        for (const Field& field : R::Fields()) {
            if (field.IsIn(player::kInSql)) columns_.push_back(&field);
        }
        std::string names, binds;
        for (const Field* field : columns_) {
            if (!names.empty()) names += ", ", binds += ", ";
            names += field->name;
            binds += std::string("@") + field->name;
        }
        select_ = "SELECT " + names + " FROM " + name_;
        insert_ = {"INSERT INTO " + name_ + " (" + names + ") VALUES (" + binds + ")", columns_};
    }

    const std::string& Name() const { return name_; }

    // "CREATE TABLE IF NOT EXISTS name (id TEXT NOT NULL PRIMARY KEY, ...)".
    std::string CreateSql() const {
        std::string sql = "CREATE TABLE IF NOT EXISTS " + name_ + " (";
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (i > 0) sql += ", ";
            sql += ColumnSql(*columns_[i]);
            if (i == 0) sql += " PRIMARY KEY";
        }
        return sql + ")";
    }

    // ALTER statements for the listed columns a table made by an earlier version lacks.
    std::vector<std::string> MissingColumnsSql(
        const std::unordered_set<std::string>& existing) const {
        std::vector<std::string> statements;
        for (const Field* field : columns_) {
            if (existing.count(field->name) != 0) continue;
            statements.push_back("ALTER TABLE " + name_ + " ADD COLUMN " + ColumnSql(*field) +
                                 " DEFAULT " + (field->IsText() ? "''" : "0"));
        }
        return statements;
    }

    // A write statement with the columns it binds.
    struct Statement {
        std::string sql;
        std::vector<const Field*> binds;

        SqlParams Params(const R& record) const {
            SqlParams params;
            params.reserve(binds.size());
            for (const Field* field : binds) {
                auto value = field->get(record);
                if (auto* text = std::get_if<std::string>(&value)) {
                    params.emplace_back(std::string("@") + field->name, std::move(*text));
                } else {
                    params.emplace_back(std::string("@") + field->name, std::get<int64_t>(value));
                }
            }
            return params;
        }
    };

    // "SELECT <every column> FROM name WHERE ..."; the columns in list order, as Read expects.
    std::string Select(std::string_view where) const {
        return select_ + " WHERE " + std::string(where);
    }

    // "INSERT INTO name (<every column>) VALUES (@...)".
    const Statement& Insert() const { return insert_; }

    // "UPDATE name SET a=@a, b=@b WHERE id=@id" for the named columns, or for every column but
    // the id when none are named.
    Statement Update(std::initializer_list<std::string_view> names = {}) const {
        Statement update{"UPDATE " + name_ + " SET ", {columns_.front()}};
        for (const Field* field : columns_) {
            const bool named = names.size() == 0 ? field != columns_.front()
                                                 : std::find(names.begin(), names.end(),
                                                             field->name) != names.end();
            if (!named) continue;
            if (update.binds.size() > 1) update.sql += ", ";
            update.sql += std::string(field->name) + "=@" + field->name;
            update.binds.push_back(field);
        }
        update.sql +=
            std::string(" WHERE ") + columns_.front()->name + "=@" + columns_.front()->name;
        return update;
    }

    // The row a Select() read, as a new record.
    std::shared_ptr<R> Read(const DbRowsReader& row) const {
        auto record = std::make_shared<R>();
        for (size_t column = 0; column < columns_.size(); ++column) {
            const Field& field = *columns_[column];
            const int at = static_cast<int>(column);
            if (field.IsText()) {
                field.set(*record, player::FieldValue(row.GetText(at)));
            } else {
                field.set(*record, player::FieldValue(row.GetInt64(at)));
            }
        }
        return record;
    }

private:
    static std::string ColumnSql(const Field& field) {
        return std::string(field.name) + (field.IsText() ? " TEXT NOT NULL" : " INTEGER NOT NULL");
    }

    std::string name_;
    std::vector<const Field*> columns_;
    std::string select_;
    Statement insert_;
};

}  // namespace vantorra::service
