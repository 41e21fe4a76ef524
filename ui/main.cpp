// The entry routine: initialise the application, create the window, run the message loop.
#include "Unit1.h"
#include "application/TApplication.h"
#include "text/Exception.h"

#include <cstdlib>
#include <new>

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
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // Here, unlike in a handler, an exception of any other type is shown with no message.
            throw Exception("");
        }
    } catch (const std::bad_alloc&) {
        // Shown as "Out of memory"; a start that ran out of memory failed.
        Application->HandleException();
        return EXIT_FAILURE;
    } catch (...) {
        Application->HandleException();
    }
    return 0;
}
