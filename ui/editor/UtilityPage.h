// The utility page of Step 2 ("Utility Information"): the utility's name, the
// utility and alternate rates, the utility rebate with its interval, the
// demand charge and what demand charges are per, and "Restore".
//
// A thin view over the program model's editor fields: typing goes into the
// fields' texts, leaving a number edit hands it to the system editor's range
// check, and every change is told with Changed(); Refresh() shows the fields.
#pragma once

#include <QWidget>

#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TParameterEdits;
class TProgramModel;

class TUtilityPage : public QWidget {
    Q_OBJECT
public:
    // The model outlives the page. A container with a layout takes the page
    // into it.
    explicit TUtilityPage(TProgramModel& model, QWidget* container = nullptr);

public slots:
    // Shows the fields' state; nothing here changes it.
    void Refresh();

signals:
    // An edit, a choice or "Restore" changed the session.
    void Changed();

private:
    // The row of parameter n's edit, into m_rows.
    void AddParameterRow(int n, const QString& caption, const QString& description);
    QWidget* BuildRebateInterval();
    QWidget* Row(const QString& caption, QWidget* field, QLabel* units, const QString& description);

    TProgramModel& m_model;
    // Set while Refresh shows the state: the controls' own signals then are
    // no user's choice.
    bool m_refreshing = false;

    QLineEdit* m_utilityName = nullptr;
    TParameterEdits* m_edits = nullptr;
    std::map<int, QWidget*> m_rows;    // caption, edit, units and text of a parameter, by number
    std::map<int, QLabel*> m_currency; // the currency label beside a parameter
    QRadioButton* m_oneTime = nullptr;
    QRadioButton* m_yearly = nullptr;
    QWidget* m_interval = nullptr;
    QLabel* m_rebateDescription = nullptr;
    QWidget* m_kvaKwRow = nullptr;
    QComboBox* m_kvaKw = nullptr;
    QPushButton* m_restore = nullptr;
};
