// A text field's key filter: typed characters a rule refuses never reach the
// field. Only characters are judged (and backspace, which the rules name);
// moving, deleting and shortcuts pass, and so does pasted text, as the rules
// are about typing.
#pragma once

#include <QObject>

#include <functional>

class QChar;
class QWidget;

class TKeyFilter : public QObject {
    Q_OBJECT
public:
    using TRule = std::function<bool(QChar)>;
    // The filter lives as long as the field it watches.
    static void Install(QWidget* field, TRule rule);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TKeyFilter(QWidget* field, TRule rule);
    TRule m_rule;
};
