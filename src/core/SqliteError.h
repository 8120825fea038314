#pragma once

#include <stdexcept>

struct sqlite3;

// A failure reported by SQLite; what() is SQLite's own message for it.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const char* message);

    // The message SQLite holds for the last failure on `connection`.
    [[noreturn]] static void raise(sqlite3* connection, int code);

    int code() const { return _code; }

private:
    int _code;
};
