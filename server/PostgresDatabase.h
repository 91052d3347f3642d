// A PostgreSQL (or PostgreSQL-compatible) database as leaderboard storage, through libpq.
// Statements are prepared once per connection.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "server/SqlDatabase.h"

struct pg_conn;

class PostgresDatabase : public SqlDatabase {
  public:
    /// Connects with a libpq connection URI ("postgresql://user@host:port/db?..."); null with
    /// `error` set on failure. The error never repeats the URI, which may hold a password:
    /// libpq's own words on an address it cannot read lose their quoted parts, and the
    /// password is cut out of its words on a failed connection.
    static std::unique_ptr<PostgresDatabase> open(const std::string& uri, std::string& error);
    ~PostgresDatabase() override;

    bool execute(const std::string& sql, const std::vector<SqlValue>& params,
                 std::vector<SqlRow>* rows) override;
    std::string serialIdType() const override { return "BIGSERIAL PRIMARY KEY"; }
    std::string beginWrite() const override { return "BEGIN"; }
    /// CREATE ... IF NOT EXISTS in two sessions at once lets both create, and the second fails
    /// on the catalogue's unique key: services started together on a new database (all but
    /// one) failed to start. A lock of the transaction's, under a number of our own, orders
    /// them; the later ones then find the tables.
    std::string schemaLock() const override { return "SELECT pg_advisory_xact_lock(7713200917)"; }
    const std::string& lastError() const override { return error_; }
    bool lastErrorWasConflict() const override { return conflict_; }

  private:
    PostgresDatabase() = default;
    /// The name of the prepared form of `sql`, preparing it on first use; empty on failure.
    std::string prepared(const std::string& sql, size_t paramCount);

    pg_conn* connection_ = nullptr;
    std::map<std::string, std::string> statements_;
    std::string error_;
    bool conflict_ = false;
};
