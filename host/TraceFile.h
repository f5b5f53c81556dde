#pragma once

#include <QFile>
#include <QString>

// korvo-host --trace FILE: the module's statement trace (logging category
// "korvo.sql") turned on and written to FILE, one entry a line behind its
// local time, flushed as it comes so that a crash keeps what was sent. Other
// messages go where they went before. While the object lives.
class TraceFile
{
public:
    TraceFile() = default;
    ~TraceFile();
    TraceFile(const TraceFile &) = delete;
    TraceFile &operator=(const TraceFile &) = delete;

    // Creates (or empties) the file and starts the trace; false with the
    // reason when the file cannot be written.
    bool open(const QString &path, QString *error);

private:
    QFile m_file;
};
