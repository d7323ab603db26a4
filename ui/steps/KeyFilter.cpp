// A text field's key filter (see KeyFilter.h).
#include "KeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

TKeyFilter::TKeyFilter(QWidget* field, TRule rule) : QObject(field), m_rule(std::move(rule)) {}

void TKeyFilter::Install(QWidget* field, TRule rule)
{
    field->installEventFilter(new TKeyFilter(field, std::move(rule)));
}

bool TKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Control characters other than backspace are keys, not typing (delete,
    // shortcuts with Ctrl): the rules do not speak of them.
    const auto judged = [](QChar c) { return c == QChar(u'\b') || c.category() != QChar::Other_Control; };
    const bool refused = std::any_of(text.begin(), text.end(), [&](QChar c) { return judged(c) && !m_rule(c); });
    return refused;
}
