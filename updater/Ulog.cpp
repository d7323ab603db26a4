// The updater's log lines and their date forms.
#include "Ulog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLocale>
#include <QString>

#include "WexFileIo.h"
#include "WexShared.h"

namespace {

// The first character of a short date or time form that is neither a field
// letter nor a quote is the locale's separator.
std::string SeparatorOf(const QString& format, const std::string& fallback)
{
    for (const QChar c : format) {
        if (!c.isLetterOrNumber() && c != u'\'' && !c.isSpace())
            return QString(c).toStdString();
    }
    return fallback;
}

std::string Padded(int n, int width = 2)
{
    std::string text = std::to_string(n);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

} // namespace

TLogSeparators RegionalSeparators()
{
    const QLocale locale = QLocale::system();
    TLogSeparators result;
    if (locale.language() == QLocale::C)
        return result;
    result.Date = SeparatorOf(locale.dateFormat(QLocale::ShortFormat), result.Date);
    result.Time = SeparatorOf(locale.timeFormat(QLocale::ShortFormat), result.Time);
    return result;
}

std::string FormatLogTime(const QDateTime& time, bool withMilliseconds, const TLogSeparators& separators)
{
    const QDate d = time.date();
    const QTime t = time.time();
    std::string text = Padded(d.day()) + separators.Date + Padded(d.month()) + separators.Date
        + Padded(d.year(), 4) + ' ' + Padded(t.hour()) + separators.Time + Padded(t.minute())
        + separators.Time + Padded(t.second());
    if (withMilliseconds)
        text += separators.Time + Padded(t.msec(), 3);
    return text;
}

std::string LogLine(const QDateTime& time, std::string_view message, const TLogSeparators& separators)
{
    std::string line = FormatLogTime(time, false, separators);
    line += " : [000] ";
    line += message;
    line += "\r\n";
    return line;
}

void Log(const std::string& logfilename, std::string_view message)
{
    // Opening in append mode creates a missing file, so one open covers both
    // the append and the create of the original routine. O_NONBLOCK: a FIFO
    // in the log's place is refused rather than waited on.
    const std::string line = Utf8ToWindows1252(LogLine(QDateTime::currentDateTime(), message));
    WexFileIo::TUniqueFd fd(
        ::open(logfilename.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
    struct stat st {};
    const bool written = fd.IsValid() && ::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode)
        && WexFileIo::WriteAllFd(fd.Get(), line) && ::close(fd.Release()) == 0;
    if (!written)
        throw TRefitterError("Cannot write the log file " + logfilename);
}
