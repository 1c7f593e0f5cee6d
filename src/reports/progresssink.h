#pragma once
// The progress display a long report step reports to: the print panel's width scan, the CSV
// export and page production. Windows supply one that repaints and lets events through (so
// a stop button works); the command line can pass none.
#include <QString>

namespace tovrin {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void begin(const QString &text, int maximum) = 0;
    // Moves the bar; repaints and processes pending events.
    virtual void advance(int position) = 0;
    // True once the user asked to stop; checked between rows.
    virtual bool cancelled() const = 0;
    virtual void end() = 0;
};

} // namespace tovrin
