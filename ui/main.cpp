// The entry routine: initialise the application, create the window, run the message loop.
#include "Unit1.h"
#include "application/TApplication.h"
#include "text/Exception.h"

int main(int argc, char** argv) {
    try {
        try {
            // MONITOR_STACK_APPLICATION_ID comes from the build, which names the .desktop
            // file, the icon and the AppStream metainfo by it.
            Application->Initialize(argc, argv, MONITOR_STACK_APPLICATION_ID);
            Application->CreateForm<TForm1>(&Form1);
            Application->Run();
        } catch (const Exception&) {
            throw;
        } catch (...) {
            // Here, unlike in a handler, an exception of any other type is shown with no message.
            throw Exception("");
        }
    } catch (...) {
        Application->HandleException();
    }
    return 0;
}
