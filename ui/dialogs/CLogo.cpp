// The company-logo dialog (see CLogo.h).
#include "CLogo.h"
#include "DialogParts.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The report's logo frame, in pixels.
constexpr QSize LogoBox(250, 100);

} // namespace

// Gives the model a callback to LoadPicture, so the model decides when a picture is loaded and
// learns from the returned bool whether that worked. The callback uses m_box, which is created
// only in the body below, so it must not run while m_model is being constructed.
TCLg::TCLg(ISessionDialogs& dialogs, IFileDialogs& fileDialogs, QWidget* parent)
    : QDialog(parent), m_model(dialogs, fileDialogs, [this](const QString& name) { return LoadPicture(name); })
{
    setObjectName(QStringLiteral("CLg"));
    setWindowTitle(QStringLiteral("Company Logo"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel(QStringLiteral("Maximum size 250 x 100 pixels"), this));

    m_box = new QLabel(this);
    m_box->setObjectName(QStringLiteral("imgLogo"));
    m_box->setFrameShape(QFrame::Box);
    m_box->setAlignment(Qt::AlignCenter);
    // The frame is drawn inside the label's size, so its width is added on both sides: a frame of
    // 1 pixel makes the label 252 x 102 and leaves the full 250 x 100 for the logo.
    m_box->setFixedSize(LogoBox + QSize(2 * m_box->frameWidth(), 2 * m_box->frameWidth()));
    layout->addWidget(m_box, 0, Qt::AlignHCenter);

    m_fileName = new QLabel(this);
    m_fileName->setObjectName(QStringLiteral("lblFileName"));
    m_fileName->setFixedWidth(m_box->width());
    layout->addWidget(m_fileName, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    auto* select = DialogButton(QStringLiteral("&Select File"), "btnSelectFile", QStringLiteral("Select graphics file"), this);
    auto* ok = DialogButton(QStringLiteral("&OK"), "btnOK", QStringLiteral("Accept"), this);
    auto* cancel = DialogButton(QStringLiteral("&Cancel"), "btnCancel", QStringLiteral("Press here to cancel"), this);
    ok->setDefault(true);
    buttons->addWidget(select);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(select, &QPushButton::clicked, this, [this] {
        m_model.SelectFileClick();
        ShowFileName();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // The model is told before accept ends exec, since Execute asks for the result right
        // afterwards.
        m_model.OkClick();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &TCLg::reject);
}

// Hands the old name to the model before the dialog opens and reads the model's result once it has
// closed, whichever button closed it.
std::optional<QString> TCLg::Execute(const QString& logoFileName)
{
    m_model.Show(logoFileName);
    ShowFileName();
    CentreOnScreen(*this);
    exec();
    return m_model.Result();
}

void TCLg::reject()
{
    m_model.CancelClick();
    QDialog::reject();
}

// Empties the box and the stored picture first, so an empty name or an unreadable file leaves
// nothing of the previous logo. m_picture keeps the picture as it was read; only the copy on
// screen is scaled.
bool TCLg::LoadPicture(const QString& fileName)
{
    m_picture = QImage();
    m_box->clear();
    if (fileName.isEmpty())
        return false;
    m_picture = ReadPictureFile(fileName);
    if (m_picture.isNull())
        return false;
    // Centred, and scaled to the box without bending the logo out of shape.
    const qreal ratio = devicePixelRatioF();
    // Scaled in device pixels to stay sharp: at a ratio of 2 the box is 500 x 200, a picture of
    // 1000 x 800 becomes 250 x 200, and it is shown as 125 x 100. Small pictures are enlarged in
    // the same way.
    QPixmap shown = QPixmap::fromImage(m_picture.scaled(LogoBox * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    shown.setDevicePixelRatio(ratio);
    m_box->setPixmap(shown);
    return true;
}

void TCLg::ShowFileName()
{
    const QString name = m_model.FileName();
    m_fileName->setToolTip(name);
    // The middle of a long name is cut, so its beginning and extension stay readable; the tooltip
    // has the name in full.
    m_fileName->setText(
        m_fileName->fontMetrics().elidedText(QFileInfo(name).fileName(), Qt::ElideMiddle, m_fileName->width()));
}
