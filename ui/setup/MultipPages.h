// The five pages of the program setup dialog as widgets: every control named
// as the options model knows it, laid out and captioned, but bound to nothing.
// TMultip binds them to the model.
#pragma once

#include <QString>

#include <array>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

// The controls the dialog shows state in, beyond those found by name.
struct TSetupPageWidgets {
    // One heading per page, in the model's page order.
    std::array<QLabel*, 5> Headings{};
    QLabel* Url = nullptr;
    // Efficiency Setup
    QGroupBox* DrivePanel = nullptr;
    // Outlet damper, inlet vane, throttling valve: caption and ten edits each.
    struct TCurveRow {
        QLabel* Caption = nullptr;
        std::vector<QWidget*> Widgets; // the caption and the edits
    };
    TCurveRow DamperRow, InletVaneRow, ValveRow;
    std::vector<QWidget*> FlowLabels;
    QPushButton* ResetEfficiency = nullptr;
    // Custom Efficiency
    QPushButton* ResetCustom = nullptr;
    // Carbon Footprint
    QPushButton* ResetCarbon = nullptr;
    // Report Layout
    QWidget* LogoPanel = nullptr;
    QPushButton* SelectLogo = nullptr;
    QPushButton* ClearLogo = nullptr;
};

// The name of a curve edit: its row's base and the flow percent of point
// 1 (100 %) to 10 (10 %).
QString CurveEditName(const QString& base, int point);

// Adds the pages to tabs in the model's page order.
TSetupPageWidgets BuildSetupPages(QTabWidget& tabs);
