#include "server/PostgresDatabase.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>

namespace {

// Seconds a connection to the database may take, unless the address says otherwise.
constexpr int CONNECT_TIMEOUT_S = 5;

// Type numbers of PostgreSQL's integer columns (int8, int2, int4).
constexpr Oid INT8_OID = 20, INT2_OID = 21, INT4_OID = 23;

// Our statements number their parameters with "?"; PostgreSQL wants $1, $2, ...
std::string numberedParameters(const std::string& sql) {
    std::string out;
    int next = 1;
    for (char c : sql) {
        if (c == '?') {
            out += '$' + std::to_string(next++);
        } else {
            out += c;
        }
    }
    return out;
}

std::string trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// libpq's message about an address it cannot read quotes the part it stumbled on, which may be
// the password or the whole address: every quoted part is left out.
std::string withoutQuotedParts(const std::string& message) {
    std::string kept;
    bool quoted = false;
    for (char c : message) {
        if (c == '"') {
            quoted = !quoted;
            if (quoted) {
                kept += "\"...\"";
            }
        } else if (!quoted) {
            kept += c;
        }
    }
    return kept;
}

// `message` with every occurrence of `secret` written as "***".
std::string withoutSecret(std::string message, const std::string& secret) {
    if (secret.empty()) {
        return message;
    }
    for (size_t at = message.find(secret); at != std::string::npos;
         at = message.find(secret, at + 3)) {
        message.replace(at, secret.size(), "***");
    }
    return message;
}

// The password the address gives, if any; false when libpq cannot read the address, with
// what it says of it in `error` (quoted parts left out).
bool readAddress(const std::string& uri, std::string& password, std::string& error) {
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), &message);
    if (!options) {
        error = "cannot read the PostgreSQL address (postgresql://USER@HOST:PORT/DB?...): " +
                withoutQuotedParts(trimmed(message ? message : "out of memory"));
        PQfreemem(message);
        return false;
    }
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        if (std::strcmp(option->keyword, "password") == 0 && option->val) {
            password = option->val;
        }
    }
    PQconninfoFree(options);
    return true;
}

}  // namespace

std::unique_ptr<PostgresDatabase> PostgresDatabase::open(const std::string& uri,
                                                         std::string& error) {
    std::string password;
    if (!readAddress(uri, password, error)) {
        return nullptr;
    }
    std::unique_ptr<PostgresDatabase> database(new PostgresDatabase());
    // libpq waits for a server that takes the connection but never answers for as long as it
    // stays open: the service hung at start (and SIGTERM waits until it has started), and a
    // worker reconnecting after a lost connection hung with it. CONNECT_TIMEOUT_S comes first,
    // so a connect_timeout of the address's own wins.
    const std::string timeout = std::to_string(CONNECT_TIMEOUT_S);
    const char* keywords[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {timeout.c_str(), uri.c_str(), nullptr};
    database->connection_ = PQconnectdbParams(keywords, values, 1);
    if (!database->connection_ || PQstatus(database->connection_) != CONNECTION_OK) {
        error = "cannot connect to PostgreSQL: " +
                withoutSecret(trimmed(database->connection_ ? PQerrorMessage(database->connection_)
                                                            : "out of memory"),
                              password);
        return nullptr;
    }
    // Quiet the notices of "CREATE ... IF NOT EXISTS" on every start.
    PQclear(PQexec(database->connection_, "SET client_min_messages = warning"));
    return database;
}

PostgresDatabase::~PostgresDatabase() {
    PQfinish(connection_);
}

std::string PostgresDatabase::prepared(const std::string& sql, size_t paramCount) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
        return found->second;
    }
    std::string name = "s" + std::to_string(statements_.size() + 1);
    PGresult* result = PQprepare(connection_, name.c_str(), numberedParameters(sql).c_str(),
                                 static_cast<int>(paramCount), nullptr);
    bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok) {
        // Without a connection there is no result to tell why: the connection says.
        std::string reason = trimmed(PQresultErrorMessage(result));
        error_ = "cannot prepare \"" + sql +
                 "\": " + (reason.empty() ? trimmed(PQerrorMessage(connection_)) : reason);
    }
    PQclear(result);
    if (!ok) {
        return {};
    }
    statements_.emplace(sql, name);
    return name;
}

bool PostgresDatabase::execute(const std::string& sql, const std::vector<SqlValue>& params,
                               std::vector<SqlRow>* rows) {
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (size_t i = 0; i < params.size(); ++i) {
        if (const int64_t* number = std::get_if<int64_t>(&params[i])) {
            texts[i] = std::to_string(*number);
            values[i] = texts[i].c_str();
        } else if (const std::string* text = std::get_if<std::string>(&params[i])) {
            values[i] = text->c_str();  // names hold no zero byte: the service refuses those
        }
    }
    conflict_ = false;
    if (PQstatus(connection_) == CONNECTION_BAD) {
        // The server went away: connect again; the prepared statements went with it.
        PQreset(connection_);
        statements_.clear();
    }
    std::string name = prepared(sql, params.size());
    if (name.empty()) {
        return false;
    }
    PGresult* result = PQexecPrepared(connection_, name.c_str(), static_cast<int>(params.size()),
                                      values.data(), nullptr, nullptr, 0);
    ExecStatusType status = PQresultStatus(result);
    bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok) {
        error_ = "\"" + sql + "\" failed: " + trimmed(PQresultErrorMessage(result));
        // 40P01 deadlock_detected, 40001 serialization_failure.
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        conflict_ = state && (std::strcmp(state, "40P01") == 0 || std::strcmp(state, "40001") == 0);
    } else if (rows && status == PGRES_TUPLES_OK) {
        int count = PQntuples(result);
        int columns = PQnfields(result);
        for (int r = 0; r < count; ++r) {
            SqlRow& row = rows->emplace_back();
            for (int c = 0; c < columns; ++c) {
                Oid type = PQftype(result, c);
                if (PQgetisnull(result, r, c)) {
                    row.emplace_back();
                } else if (type == INT8_OID || type == INT2_OID || type == INT4_OID) {
                    row.emplace_back(
                        static_cast<int64_t>(std::strtoll(PQgetvalue(result, r, c), nullptr, 10)));
                } else {
                    row.emplace_back(
                        std::string(PQgetvalue(result, r, c), PQgetlength(result, r, c)));
                }
            }
        }
    }
    PQclear(result);
    return ok;
}
