// Texts of the update status codes (see UpdateStatus.h).
#include "UpdateStatus.h"

// Builds the user's error texts from numeric status codes. A code picks a fixed prefix and its own
// number is appended; the longer message wraps that text, the optional detail and the advice to
// retry. Nothing is kept between calls.
QString UpdateStatusText(int code)
{
    const char* prefix = nullptr;
    // The enum has int as its fixed type, so any int may be cast; one without a case, such as 3,
    // leaves prefix null and gives an empty text.
    switch (TUpdateStatusCode(code)) {
    case TUpdateStatusCode::AccessError: prefix = "Access Error #"; break;
    case TUpdateStatusCode::UpdateNotFound: prefix = "Update Not Found Error #"; break;
    case TUpdateStatusCode::CabError: prefix = "CAB Error #"; break;
    case TUpdateStatusCode::SpawningError: prefix = "Spawning Error #"; break;
    case TUpdateStatusCode::IncorrectSource: prefix = "Incorrect Source Error #"; break;
    case TUpdateStatusCode::SignatureError: prefix = "Signature Error #"; break;
    case TUpdateStatusCode::PostConnectionFailure: prefix = "Post connection Failure Error #"; break;
    case TUpdateStatusCode::PostError: prefix = "Post Error #"; break;
    case TUpdateStatusCode::FileReplaceError: prefix = "File Replace Error #"; break;
    case TUpdateStatusCode::GeneralError: prefix = "Automatic Update Error Code: #"; break;
    }
    return prefix ? QString::fromLatin1(prefix) + QString::number(code) : QString();
}

QString UpdateAbortedMessage(int code, const QString& detail)
{
    QString text = u"Update aborted : "_qs + UpdateStatusText(code);
    if (!detail.isEmpty())
        text += u'\n' + detail;
    return text + u"\n\nPlease check your connection or retry at a later time."_qs;
}
