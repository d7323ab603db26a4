// The program's pictures, built into it as Qt resources.
#pragma once

#include <QString>

// The resource path of a picture by its name ("app-fan" gives
// ":/pictures/app-fan.svg").
inline QString PicturePath(const QString& name)
{
    return QStringLiteral(":/pictures/") + name + QStringLiteral(".svg");
}
