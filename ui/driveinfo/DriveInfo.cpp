// The drive information window (see DriveInfo.h).
#include "DriveInfo.h"

#include "CompanyLogo.h"
#include "PrintSetup2.h"
#include "ProgramModel.h"
#include "SessionDialogs.h"

#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

namespace L = DriveInfoLayout;

// Shows one catalog drive in a modal window that is built once and filled anew at each showing,
// and prints that window. The constructor creates the rows, labels and buttons without their final
// places. ShowDriveInfo then converts the selected drive into m_copy, FormShow fills the widgets
// from it and stacks picture, text rows and buttons from top to bottom, and exec() runs the
// window. FormShow dereferences m_copy, so it may run only after a conversion that gave a drive.
// Printing records the window as FormShow left it and plays it back on the printer.
QFont WindowFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The font is set before adjustSize(), which measures the text with it. FormShow takes the same
// bold font into its line height, so a caption fits its row.
QLabel* Caption(QWidget* parent, const QString& text, int left)
{
    auto* label = new QLabel(text, parent);
    label->setFont(WindowFont(13, true));
    label->move(left, 0);
    label->adjustSize();
    return label;
}

// Plain text, so that a "<" in catalog data is shown and not read as markup. The label gets no
// size here; FormShow sizes it once the text is known.
QLabel* Value(QWidget* parent, const QString& name, int left)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->move(left, 0);
    return label;
}

// Turns a row into its place in m_rows. FormShow walks that array by plain number next to the
// visibility flags, heights and tops, so all of them must keep the order of the enumerators.
std::size_t Index(TDriveInfoRow row)
{
    return static_cast<std::size_t>(row);
}

// The buttons are not part of a printed window, nor is the note the drawing
// covers (its text would end up under the picture). They come back however
// the printing ends.
class THiddenWhilePrinting {
public:
    // Remembers only the widgets it hides itself. With no drawing the note is already hidden, so
    // m_hidden holds just the two buttons and the note stays hidden afterwards.
    explicit THiddenWhilePrinting(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* w : widgets)
            if (!w->isHidden()) {
                w->hide();
                m_hidden.push_back(w);
            }
    }
    // Runs on each way out of the scope, early returns included.
    ~THiddenWhilePrinting()
    {
        for (QWidget* w : m_hidden)
            w->show();
    }
    // A copy would show the widgets again as soon as the first of the two objects ended.
    THiddenWhilePrinting(const THiddenWhilePrinting&) = delete;
    THiddenWhilePrinting& operator=(const THiddenWhilePrinting&) = delete;

private:
    std::vector<QWidget*> m_hidden;
};

} // namespace

TDriveInformation::TDriveInformation(TProgramModel& model, ISessionDialogs& dialogs, std::function<QPrinter&()> printer,
                                     QWidget* parent)
    : QDialog(parent), m_model(model), m_dialogs(dialogs), m_printer(std::move(printer))
{
    setObjectName(QStringLiteral("DriveInformation"));
    setWindowTitle(QStringLiteral("Information"));
    // With CustomizeWindowHint the title bar gets only the parts listed here, so there is no
    // maximize button; FormShow fixes the size anyway.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);
    setFont(WindowFont(13));

    // The note stands behind the drawing and shows and hides with it.
    m_noImage = new QLabel(QStringLiteral("No Image Available"), this);
    m_noImage->setObjectName(QStringLiteral("lblNoImage"));
    m_noImage->setFont(WindowFont(16));
    m_noImage->setAlignment(Qt::AlignCenter);
    // Created after the note: a later sibling lies above an earlier one, which is what lets the
    // picture cover the text.
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("DriveImage"));
    m_image->setAlignment(Qt::AlignCenter);

    m_text = new QWidget(this);
    m_text->setObjectName(QStringLiteral("pnlText"));
    m_rows[Index(TDriveInfoRow::Identification)] =
        Row("pnlIden", QStringLiteral("Identification:"), &m_identification);
    m_rows[Index(TDriveInfoRow::Information)] = Row("pnlInfo", QStringLiteral("Information:"), &m_information);
    // Without a value pointer the row stays empty, and the places added below bring their own
    // captions.
    QWidget* dim1 = m_rows[Index(TDriveInfoRow::Dimensions1)] = Row("pnlDim1", {}, nullptr);
    m_dimensions1 = {Place(dim1, QStringLiteral("Height1"), QStringLiteral("Height (H):")),
                     Place(dim1, QStringLiteral("Width1"), QStringLiteral("Width (W):")),
                     Place(dim1, QStringLiteral("Depth1"), QStringLiteral("Depth (D):")),
                     Place(dim1, QStringLiteral("Weight"), QStringLiteral("Weight:"))};
    QWidget* dim2 = m_rows[Index(TDriveInfoRow::Dimensions2)] = Row("pnlDim2", {}, nullptr);
    m_dimensions2 = {Place(dim2, QStringLiteral("Height2"), QStringLiteral("Height (H1):")),
                     Place(dim2, QStringLiteral("Width2"), QStringLiteral("Width (W1):")),
                     Place(dim2, QStringLiteral("Depth2"), QStringLiteral("Depth (D1):"))};
    m_rows[Index(TDriveInfoRow::Notes)] = Row("pnlNote", QStringLiteral("Notes:"), &m_notes);
    // The fixed width must be the one FormShow passes to heightForWidth(), or the measured height
    // would not match the wrapping on the screen.
    for (QLabel* wrapped : {m_information, m_notes}) {
        wrapped->setWordWrap(true);
        wrapped->setFixedWidth(L::WrapWidth);
    }

    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("pnlBtns"));
    m_buttons->resize(L::ClientWidth, L::ButtonBarHeight);
    // "right" is the distance from the window's right edge to the button's left edge. Close gets
    // 89 + 8 = 97 and so ends 8 pixels before the edge; Print gets 194, ends at 105 and leaves 8
    // pixels between the two.
    const auto button = [this](const QString& caption, const QString& name, const QString& hint, int right) {
        auto* b = new QPushButton(caption, m_buttons);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setGeometry(L::ClientWidth - right, (L::ButtonBarHeight - 33) / 2, 89, 33);
        return b;
    };
    // Created first, "&Close" comes first in the tab order.
    m_close = button(QStringLiteral("&Close"), QStringLiteral("CtrlOK"), QStringLiteral("Close information window"),
                     89 + 8);
    m_print = button(QStringLiteral("&Print"), QStringLiteral("PrintButton"), QStringLiteral("Print information"),
                     2 * (89 + 8));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_print, &QPushButton::clicked, this, &TDriveInformation::PrintButtonClick);
    resize(L::ClientWidth, L::ButtonBarHeight);
}

// Makes a row in the text panel. The name must begin with a three-letter prefix, since the value
// label's name is built from what follows it. With a null value the caption is ignored.
QWidget* TDriveInformation::Row(const char* name, const QString& caption, QLabel** value)
{
    auto* row = new QWidget(m_text);
    row->setObjectName(QLatin1String(name));
    if (value) {
        Caption(row, caption, L::CaptionLeft);
        // pnlIden gives lblIden_Valu, pnlNote lblNote_Valu.
        *value = Value(row, QStringLiteral("lbl%1_Valu").arg(QLatin1String(name).mid(3)), L::ValueLeft);
    }
    return row;
}

// The caption and value positions are relative to the place's own panel, so FormShow can move a
// whole place by moving the panel.
TDriveInformation::TPlace TDriveInformation::Place(QWidget* row, const QString& name, const QString& caption)
{
    TPlace p;
    p.Panel = new QWidget(row);
    p.Panel->setObjectName(QStringLiteral("plc") + name);
    Caption(p.Panel, caption, L::CaptionLeft);
    p.Value = Value(p.Panel, QStringLiteral("lbl%1_Valu").arg(name), L::ValueLeft);
    return p;
}

// The order matters: the conversion decides whether there is anything to show, FormShow sets the
// size, and only then can the window be centred. The result says that the window was shown, not
// how it was closed.
bool TDriveInformation::ShowDriveInfo()
{
    BuildUnits();
    if (!m_copy)
        return false;
    FormShow();
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        move(main->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    // The window is reused, so the focus could still be on Print from the last showing.
    m_close->setFocus();
    exec();
    return true;
}

// The "::" is needed: inside the class the plain name would find this method. Assigning replaces
// the previous drive, also by an empty result.
void TDriveInformation::BuildUnits()
{
    const TVarG5Globals& g = m_model.Globals();
    m_copy = ::BuildUnits(m_model.Catalog(), g.SelectedDriveIndex, g.Options.MetricUnits,
                          g.ProjectAnalysis.UnitSettings());
}

void TDriveInformation::FormShow()
{
    const TDriveInfoContent c = DriveInfoContent(*m_copy, m_model.Catalog(), m_model.Globals().ProgramFolder);
    m_identification->setText(c.Identification);
    m_information->setText(c.Information);
    m_notes->setText(c.Notes);

    // The taller of the caption and value fonts, so neither is cut off in a shared row.
    const int line = std::max(QFontMetrics(WindowFont(13, true)).height(), QFontMetrics(font()).height());
    // The content's width covers caption and value together; the value label gets what is left of
    // it after ValueLeft.
    const auto placeAll = [line](auto& places, const auto& content) {
        for (std::size_t i = 0; i < places.size(); ++i) {
            places[i].Value->setText(content[i].Text);
            places[i].Value->resize(content[i].Width - L::ValueLeft, line);
            places[i].Panel->setGeometry(content[i].Left, 0, content[i].Width, line);
            places[i].Panel->setVisible(content[i].Visible);
        }
    };
    placeAll(m_dimensions1, c.Dimensions1);
    placeAll(m_dimensions2, c.Dimensions2);
    m_identification->resize(L::ClientWidth - L::ValueLeft, line);
    // An empty text still takes one line. The texts must be set before this, as they are what is
    // measured.
    for (QLabel* wrapped : {m_information, m_notes})
        wrapped->setFixedHeight(std::max(line, wrapped->heightForWidth(L::WrapWidth)));

    // In the order of TDriveInfoRow; the wrapped rows bring their measured heights, the others one
    // line.
    const TDriveInfoRowPixels heights{line, m_information->height(), line, line, m_notes->height()};
    const TDriveInfoStack stack = StackRows(c.RowVisible, heights);
    for (std::size_t i = 0; i < DriveInfoRowCount; ++i) {
        m_rows[i]->setGeometry(0, stack.Top[i], L::ClientWidth, heights[i]);
        m_rows[i]->setVisible(c.RowVisible[i]);
    }

    // A drawing that is missing, is no regular file or holds no picture
    // leaves the window without one; that is no error of the user's.
    const QImage drawing = c.DrawingPath.isEmpty() ? QImage() : ReadPictureFile(c.DrawingPath);
    // An empty optional, not a height of 0, tells DriveInfoClientHeight that there is no picture.
    const std::optional<int> pictureHeight = drawing.isNull() ? std::nullopt : std::optional(drawing.height());
    m_image->setPixmap(drawing.isNull() ? QPixmap() : QPixmap::fromImage(drawing));
    for (QLabel* picture : {m_noImage, m_image}) {
        picture->setGeometry(0, 0, L::ClientWidth, pictureHeight.value_or(0));
        picture->setVisible(pictureHeight.has_value());
    }
    // The drawing is not scaled: one 200 pixels high puts the text panel at 200 and the buttons at
    // 200 plus the panel's height. Without one the text starts at 0.
    const int top = pictureHeight.value_or(0);
    m_text->setGeometry(0, top, L::ClientWidth, stack.TextPanelHeight);
    m_buttons->move(0, top + stack.TextPanelHeight);
    setFixedSize(L::ClientWidth, DriveInfoClientHeight(stack.TextPanelHeight, pictureHeight));
}

void TDriveInformation::PrintButtonClick()
{
    TPrinterBox box(m_printer(), this);
    if (box.Execute() <= 0)
        return;
    // PrintWindow has returned by now, so the buttons are visible again behind the message.
    if (!PrintWindow())
        m_dialogs.MessageBox(QStringLiteral("The drive information could not be printed."),
                             TSessionMessageKind::Error, {TSessionButton::Ok});
}

bool TDriveInformation::PrintWindow()
{
    const THiddenWhilePrinting hidden{m_print, m_close, m_noImage};
    // A widget rendered through a scaling painter comes out as one bitmap;
    // recorded unscaled and played back scaled, its texts and lines stay
    // texts and lines at the printer's resolution.
    QPicture window;
    {
        // The inner block ends the recorder, which completes the picture before it is played back.
        QPainter recorder(&window);
        render(&recorder, QPoint(), QRegion(rect()), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    QPrinter& printer = m_printer();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // As large on paper as on the screen, smaller where the page is.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // At 600 dpi against 96 on the screen the first ratio is 6.25. A window 600 pixels wide on a
    // page of 4800 allows 8, so if the height fits too, 6.25 wins. The casts avoid integer
    // division.
    const double scale = std::min({double(printer.resolution()) / logicalDpiX(), double(page.width()) / width(),
                                   double(page.height()) / height()});
    // Centred across the page, at its top. Moved before scaling, so the offset counts in printer
    // pixels: (4800 - 600 * 6.25) / 2 = 525.
    painter.translate((page.width() - width() * scale) / 2, 0);
    // A picture plays back at its own resolution: on the printer it already
    // comes out as large as it was recorded on the screen.
    painter.scale(scale * window.logicalDpiX() / printer.logicalDpiX(),
                  scale * window.logicalDpiY() / printer.logicalDpiY());
    painter.drawPicture(0, 0, window);
    // Ended by hand because the destructor would drop the result, which decides on the error
    // message.
    return painter.end();
}
