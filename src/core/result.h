#pragma once
// The result convention of every service: a value or an error text meant for the user.
// No mixed return codes: callers test ok() and read error() or value(). A failure that came
// from the database carries its SQLSTATE, and callers decide by that code, never by the
// server's (English, version-dependent) message text.
#include <QLatin1StringView>
#include <QString>
#include <optional>
#include <utility>

namespace tovrin {

// The SQLSTATE codes the program reacts to.
namespace sqlstate {
inline constexpr QLatin1StringView UniqueViolation("23505");
inline constexpr QLatin1StringView ForeignKeyViolation("23503");
inline constexpr QLatin1StringView SerializationFailure("40001");
inline constexpr QLatin1StringView DeadlockDetected("40P01");
} // namespace sqlstate

class [[nodiscard]] Status {
public:
    Status() = default;
    static Status success() { return Status(); }
    // An empty message is a failure the user has already been told of, or a cancel that
    // needs no words. table and constraint: the table and the constraint the failed statement
    // broke, when the server names them.
    static Status failure(QString message, QString sqlState = QString(), QString table = QString(),
                          QString constraint = QString())
    {
        Status s;
        s.m_ok = false;
        s.m_error = std::move(message);
        s.m_sqlState = std::move(sqlState);
        s.m_table = std::move(table);
        s.m_constraint = std::move(constraint);
        return s;
    }
    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString &error() const { return m_error; }
    // Five characters for a database failure, empty otherwise.
    const QString &sqlState() const { return m_sqlState; }
    const QString &table() const { return m_table; }
    const QString &constraint() const { return m_constraint; }
    bool is(QLatin1StringView code) const { return !m_ok && m_sqlState == code; }
    // A deadlock or serialization victim: the same work may succeed when run again.
    bool isTransient() const { return is(sqlstate::SerializationFailure) || is(sqlstate::DeadlockDetected); }

private:
    bool m_ok = true;
    QString m_error;
    QString m_sqlState;
    QString m_table;
    QString m_constraint;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    // Only a failure makes a Result without a value; a success handed here by mistake still
    // gives a failure with a message, never a silent empty one.
    explicit Result(Status failure)
        : m_status(failure.ok() ? Status::failure(QStringLiteral("Belső hiba: eredmény érték nélkül."))
                                : std::move(failure))
    {
    }
    static Result failure(QString message, QString sqlState = QString())
    {
        return Result(Status::failure(std::move(message), std::move(sqlState)));
    }
    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    T valueOr(T fallback) const { return m_value ? *m_value : fallback; }
    const QString &error() const { return m_status.error(); }
    const QString &sqlState() const { return m_status.sqlState(); }
    bool is(QLatin1StringView code) const { return m_status.is(code); }
    Status status() const { return m_status; }

private:
    std::optional<T> m_value;
    Status m_status;
};

} // namespace tovrin
