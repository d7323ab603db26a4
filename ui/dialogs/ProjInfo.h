// The project-information dialog: the Step 1 names, the kind and number of
// systems and the Step 4 totals of the active project, as the session words
// them. "&Print" prints an image of the window.
#pragma once

#include "StatusTexts.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPrinter;

class TProjectInfo : public QDialog {
    Q_OBJECT
public:
    explicit TProjectInfo(QWidget* parent = nullptr);

    // Fills the dialog with the session's texts and shows it modally.
    void Execute(const TProjectInformation& info);
    void SetInformation(const TProjectInformation& info);
    // Prints an image of the window on one page of an already set-up printer
    // (the print dialog's choice, or a PDF file); false when the printer
    // could not be started.
    bool PrintTo(QPrinter& printer);

public slots:
    // "&Print": the print dialog, then the window's image.
    void Print();

signals:
    void HelpRequested(const QString& topic);

private:
    struct TField {
        QLabel* Label;
        QString TProjectInformation::*Text;
    };
    std::vector<TField> m_fields;
};
