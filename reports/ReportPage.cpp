// Looking up a report page's objects by name (see ReportPage.h).
#include "ReportPage.h"

#include <algorithm>

TReportObject* TReportPage::Find(const QString& name)
{
    const auto it = std::find_if(Objects.begin(), Objects.end(), [&](const TReportObject& object) {
        return object.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return it == Objects.end() ? nullptr : &*it;
}

const TReportObject* TReportPage::Find(const QString& name) const
{
    return const_cast<TReportPage*>(this)->Find(name);
}
