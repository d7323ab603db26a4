// Runs the main window's test classes in one program.
#include <QApplication>

// Runs the test groups in turn over one QApplication and adds up their results, so a failing group
// does not stop the later ones.
int RunStartUpTests(int argc, char** argv);
int RunFanFormTests(int argc, char** argv);
int RunWorkflowTests(int argc, char** argv);
int RunWhatIsTypedTests(int argc, char** argv);
int RunHelpTests(int argc, char** argv);
int RunTraceTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failed = 0;
    failed += RunStartUpTests(argc, argv);
    failed += RunFanFormTests(argc, argv);
    failed += RunWorkflowTests(argc, argv);
    failed += RunWhatIsTypedTests(argc, argv);
    failed += RunHelpTests(argc, argv);
    failed += RunTraceTests(argc, argv);
    // An exit status may keep only eight bits, where a sum of 256 would read as 0.
    return failed == 0 ? 0 : 1;
}
