#include "Unit1.h"
#include "application/TApplication.h"
#include "text/Exception.h"

// Names the .desktop file, the icon and the AppStream metainfo alike.
constexpr char applicationId[] = "io.github.monitorstack.MonitorStack";

int main(int argc, char** argv) {
    try {
        Application->Initialize(argc, argv, applicationId);
        Application->CreateForm<TForm1>(&Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(&exception);
    } catch (...) {
        try {
            throw Exception("");
        } catch (Exception& exception) {
            Application->ShowException(&exception);
        }
    }
    return 0;
}
