// Key filters of the main window's fields.
#include "KeyFilters.h"

#include <QString>

namespace {

constexpr QChar Backspace{u'\b'};

bool IsAsciiDigit(QChar key)
{
    // Only 0..9: the number reader takes no other digits.
    return key >= QChar(u'0') && key <= QChar(u'9');
}

bool IsSeparator(QChar key, const std::string& separator)
{
    // The whole separator is compared after decoding from UTF-8, so a single character of several
    // bytes still matches, while an empty or longer separator matches no key.
    return QString(key) == QString::fromStdString(separator);
}

} // namespace

bool KeyLock(QChar key, const TWexNumberFormat& format)
{
    // The filter sees one key and not the text around it, so a "-" passes at any position.
    return key == Backspace || key == QChar(u'-') || IsAsciiDigit(key) ||
           IsSeparator(key, format.DecimalSeparator) || IsSeparator(key, format.ThousandSeparator);
}

bool ComboLock(QChar key)
{
    return key != Backspace;
}

bool NameKeyFilter(QChar key)
{
    return key != QChar(u'=') && key != QChar(u'[') && key != QChar(u']');
}

bool ZipKeyFilter(QChar key)
{
    return key == Backspace || IsAsciiDigit(key);
}
