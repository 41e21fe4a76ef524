/*
 * Funnels fatal errors into EndWithError, which both the terminate handler and the Qt message
 * handler reach. Text goes straight to write, without stdio buffers or the heap. Qt messages that
 * are not fatal here go on to the handler kept in messagesBefore.
 */
#include "application/FatalError.h"

#include "application/StartFailure.h"

#include <QString>
#include <QtGlobal>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

namespace {

void WriteToStandardError(const char* text) noexcept {
    for (std::size_t left = std::strlen(text); left > 0;) {
        // write may take only part of the text: if 10 of 15 bytes go out, text moves on by 10 and
        // 5 are left. An error or a zero count gives up, so the loop cannot spin.
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

// What the exception being handled says; rethrowing it makes no copy.
const char* CurrentExceptionText() noexcept {
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return "Unknown error";
    try {
        std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& e) {
        // The text belongs to the exception, which stays alive while the caller is still handling
        // it.
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

QtMessageHandler messagesBefore = nullptr;

void EndOnConnectionLostForMemory(QtMsgType type, const QMessageLogContext& context,
                                  const QString& text) {
    if (SaysConnectionLostForMemory(text))
        EndWithError("Out of memory");
    messagesBefore(type, context, text);
}

} // namespace

void EndWithCurrentException() noexcept {
    EndWithError(CurrentExceptionText());
}

void EndWithError(const char* message) noexcept {
    WriteToStandardError("monitor-stack: ");
    WriteToStandardError(message);
    WriteToStandardError("\n");
    std::_Exit(EXIT_FAILURE);
}

void EndWithErrorOnUncaughtException() {
    std::set_terminate(&EndWithCurrentException);
}

void EndWithErrorOnConnectionLostForMemory() {
    // Call once: a second call would store this handler as its own predecessor, and passing a
    // message on would recurse without end.
    messagesBefore = qInstallMessageHandler(EndOnConnectionLostForMemory);
}
