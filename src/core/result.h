#pragma once
// The result convention of every service: a value or an error text meant for the user.
// No mixed return codes: callers test ok() and read error() or value().
#include <QString>
#include <optional>
#include <utility>

namespace tovrin {

class Status {
public:
    Status() = default;
    static Status success() { return Status(); }
    static Status failure(QString message) { Status s; s.m_ok = false; s.m_error = std::move(message); return s; }
    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString &error() const { return m_error; }
private:
    bool m_ok = true;
    QString m_error;
};

template <typename T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Status failure) : m_error(failure.error()) {}
    static Result failure(QString message) { return Result(Status::failure(std::move(message))); }
    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    T valueOr(T fallback) const { return m_value ? *m_value : fallback; }
    const QString &error() const { return m_error; }
    Status status() const { return ok() ? Status::success() : Status::failure(m_error); }
private:
    std::optional<T> m_value;
    QString m_error;
};

} // namespace tovrin
