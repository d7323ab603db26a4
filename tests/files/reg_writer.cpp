// Test helper: saves COUNT integer values "NAME0".."NAME<COUNT-1>" into one
// section of the settings store (XDG_CONFIG_HOME chooses the store), each
// together with the shared value "LAST" as one save, as the program saves its
// options. Exits with 1 when a save failed.
// usage: reg_writer NAME COUNT
#include "uReg.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const QString name = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    TReg reg;
    reg.SetPath(SetupRegistryPath);
    for (int i = 0; i < count; ++i) {
        reg.BeginUpdate();
        reg.WriteInteger(QStringLiteral("Concurrent"), name + QString::number(i), i);
        reg.WriteString(QStringLiteral("Concurrent"), QStringLiteral("LAST"), name);
        if (!reg.EndUpdate()) {
            std::fprintf(stderr, "save %d failed: %s\n", i, qPrintable(reg.LastError()));
            return 1;
        }
    }
    return 0;
}
