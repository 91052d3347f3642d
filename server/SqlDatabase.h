// One connection to an SQL database, as the leaderboard's storage uses it: statements with
// `?` parameters, integer and text values, rows read back in full.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

using SqlValue = std::variant<std::monostate, int64_t, std::string>;
using SqlRow = std::vector<SqlValue>;

inline int64_t sqlInt(const SqlValue& value) {
    const int64_t* number = std::get_if<int64_t>(&value);
    return number ? *number : 0;
}

inline std::string sqlText(const SqlValue& value) {
    const std::string* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

class SqlDatabase {
  public:
    virtual ~SqlDatabase() = default;
    /// Runs one statement; its result rows are appended to `rows` when given. False on any
    /// failure, with the reason in lastError().
    virtual bool execute(const std::string& sql, const std::vector<SqlValue>& params,
                         std::vector<SqlRow>* rows = nullptr) = 0;
    /// The column type of identifiers that number themselves ("INTEGER PRIMARY KEY" and the
    /// like differ between databases; everything else is plain SQL).
    virtual std::string serialIdType() const = 0;
    /// What follows the definition of a table that is always found by its primary key (SQLite
    /// keeps such a table in the key's order: one tree instead of a table and its key's index).
    virtual std::string keyedTableOptions() const { return ""; }
    /// How this database opens a transaction that will write.
    virtual std::string beginWrite() const = 0;
    /// A statement that makes the processes creating the tables at once take turns, run first
    /// in that transaction; "" where beginWrite() already does.
    virtual std::string schemaLock() const { return ""; }
    virtual const std::string& lastError() const = 0;
    /// True when the last statement failed because the database gave up on a lock conflict
    /// with another transaction (a deadlock, or a serialization failure): the transaction must
    /// roll back, and the same work run again may well succeed.
    virtual bool lastErrorWasConflict() const { return false; }
};
